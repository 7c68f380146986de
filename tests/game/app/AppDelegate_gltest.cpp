/*
 * Runs AppDelegate start-up and its main loop against a real window, a temporary data folder and a
 * stepped fake clock. The fixture points the data-folder variable at a temp dir holding a windowed
 * defaults file, puts a folder with two language tables first in the search paths, resets the
 * settings, localisation and audio singletons, and gives the director the fake clock. The
 * first-scene factory records a StartupSnapshot of what start-up had done by then, and
 * ProbeDelegate closes the window from its third service update so run() returns. TearDown undoes
 * the storefront, audio and singleton state and restores the variable and the shared GL context.
 */
#include "game/app/AppDelegate.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Layer.h"
#include "engine/scenegraph/Scene.h"
#include "engine/window/DesignResolution.h"
#include "engine/window/GLViewImpl.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/settings/dzSettingsManager.h"
#include "platform/FrameClock.h"
#include "platform/fmod/Fmod.h"
#include "platform/steam/Storefront.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 1000 ticks a second; each wait moves time on by up to 5 ticks, never past
// the deadline asked for.
class SteppedClock : public platform::FrameClock {
public:
    // 1000 ticks per second makes a tick one millisecond, so dt reads as ticks / 1000.
    int64_t frequency() const override { return 1000; }
    int64_t now() const override { return time; }
    // Example: at 10, waiting for 17 moves to 15 and then to 17; a deadline already passed leaves
    // time unchanged.
    void waitUntil(int64_t deadline) override { time = std::max(time, std::min(deadline, time + 5)); }

    int64_t time = 0;
};

// What start-up had done when it asked for the first scene's layer.
struct StartupSnapshot {
    // The defaults for fullscreen, music and sound effects are the opposite of what the first test
    // expects, so a snapshot that was never taken fails those checks.
    bool storefront = false;
    bool settingsFiles = false;
    bool window = false;
    bool fullscreen = true;
    engine::Size designSize;
    bool musicOn = true;
    bool sfxOn = false;
    std::vector<std::string> searchPaths;
    std::string language;
};

// Records the service callback's calls (clock time and delta) and closes
// the window after the third.
class ProbeDelegate : public AppDelegate {
public:
    ProbeDelegate(FirstLayerFactory firstLayer, SteppedClock* clock)
        : AppDelegate(std::move(firstLayer), clock)
        , _clock(clock)
    {
    }
    void updateServices(float dt) override
    {
        // The base services run first, so the recorded time is the time they ran at.
        AppDelegate::updateServices(dt);
        serviceCalls.push_back({ _clock->time, dt });
        // Closing from inside the third call ends the loop and lets run() return.
        if (serviceCalls.size() == 3) {
            auto* view = static_cast<engine::GLViewImpl*>(engine::Director::getInstance()->getOpenGLView());
            glfwSetWindowShouldClose(view->getWindow(), GLFW_TRUE);
        }
    }

    struct Call {
        int64_t time;
        float dt;
    };
    std::vector<Call> serviceCalls;

private:
    SteppedClock* _clock;
};

// Reads a whole file into a string; a missing file gives an empty string.
std::string contents(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Start-up in a temporary data folder holding a windowed "defaults.sav", with
// a resource folder of one language table as the first search path.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous value is saved for TearDown; an unset variable is saved as empty.
        const char* previous = std::getenv("TOVSHOLT_DATA_DIR");
        _previousDataDir = previous ? previous : "";
        setenv("TOVSHOLT_DATA_DIR", data.str().c_str(), 1);
        // Windowed, music off and German: the values start-up is expected to pick up.
        data.write("defaults.sav",
            R"({"fullscreenOn":false,"musicOn":false,"language":"de"})"
            "\n");
        resources.write("languages/language_de.json", R"({"German":"Deutsch"})");
        resources.write("languages/language_en.json", R"({"German":"German"})");
        engine::FileUtils::getInstance()->setSearchPaths({ resources.str() });
        // Singletons are reset so each test reads this test's files rather than state left by
        // earlier tests.
        dzSettingsManager::resetInstance();
        dzLocalization::resetInstance();
        // The audio manager is rebuilt with the audio library's manual-clock init flag; TearDown
        // destroys it.
        dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
        // The director's timing then follows SteppedClock instead of real time.
        engine::Director::getInstance()->setFrameClock(&clock);
    }
    void TearDown() override
    {
        // The storefront started by the delegate is shut down before the singletons are reset.
        steam::Storefront::shutdown();
        dzAudioManager::destroyInstance();
        dzSettingsManager::resetInstance();
        dzLocalization::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
        setenv("TOVSHOLT_DATA_DIR", _previousDataDir.c_str(), 1);
        // Start-up made its own window current, so the shared test context is made current again.
        glfwMakeContextCurrent(tvtest::glWindow());
    }

    // A plain layer standing in for the loading scene, made after a look at
    // what start-up has done so far.
    engine::Node* firstLayer()
    {
        // Counted so tests can check that start-up asked for the first layer once.
        ++layersMade;
        engine::Director* director = engine::Director::getInstance();
        auto* view = static_cast<engine::GLViewImpl*>(director->getOpenGLView());
        dzAudioManager* audio = dzAudioManager::getInstance();
        snapshot.storefront = steam::Storefront::get() != nullptr;
        // True only when both the save and the defaults files are registered.
        snapshot.settingsFiles = dzSettingsManager::getInstance()->getFile("save.sav")
            && dzSettingsManager::getInstance()->getFile("defaults.sav");
        snapshot.window = view != nullptr;
        snapshot.fullscreen = view && view->isFullscreen();
        snapshot.designSize = view ? view->getDesignResolutionSize() : engine::Size();
        snapshot.musicOn = audio->isMusicOn();
        snapshot.sfxOn = audio->isSfxOn();
        snapshot.searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        snapshot.language = dzLocalization::getInstance()->getLanguageCode();
        layer = engine::Layer::create();
        return layer;
    }

    tvtest::TempDir data;
    tvtest::TempDir resources;
    SteppedClock clock;
    StartupSnapshot snapshot;
    int layersMade = 0;
    engine::Node* layer = nullptr;

private:
    std::string _previousDataDir;
};

TEST_F(AppDelegateTest, StartsInOrderAndRunsTheServicesFromTheThirdPass)
{
    ProbeDelegate app([this] { return firstLayer(); }, &clock);
    EXPECT_EQ(app.run(), 1);

    EXPECT_EQ(layersMade, 1);
    EXPECT_TRUE(snapshot.storefront);
    EXPECT_TRUE(snapshot.settingsFiles);
    EXPECT_TRUE(snapshot.window);
    EXPECT_FALSE(snapshot.fullscreen);
    // 960 x 640 asked for; the design rule widens it to the stage.
    EXPECT_EQ(snapshot.designSize.width, engine::DesignResolutionLayout::kStageWidth);
    EXPECT_EQ(snapshot.designSize.height, 640.0f);
    EXPECT_FALSE(snapshot.musicOn);
    EXPECT_TRUE(snapshot.sfxOn);
    const std::string root = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    // The fixture's resource folder stays first; start-up appends the root and its resource and
    // balancing folders after it.
    EXPECT_EQ(snapshot.searchPaths,
        (std::vector<std::string> { resources.str(), root, root + "Resources/", root + "Resources/balancing/",
            root + "balancing/" }));
    EXPECT_EQ(snapshot.language, "de");
    // The German table was loaded: the key reads its German value.
    EXPECT_EQ(dzLocalization::getInstance()->getText("German"), "Deutsch");

    // Frames start at 17, 34 and 51 ticks (1/60 s is 16 ticks): the first pass
    // draws nothing, the second starts the timer, the third runs it.
    ASSERT_EQ(app.serviceCalls.size(), 3u);
    // Worked example: the first service call comes at 51 ticks with dt 17 ticks / 1000 = 0.017 s,
    // and the next one 17 ticks later at 68.
    EXPECT_EQ(app.serviceCalls[0].time, 51);
    EXPECT_FLOAT_EQ(app.serviceCalls[0].dt, 0.017f);
    EXPECT_EQ(app.serviceCalls[1].time, 68);
    // run() destroys the director on its way out.
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
}

TEST_F(AppDelegateTest, WithoutAUsableDataFolderPlayGoesOnWithoutSaves)
{
    // A plain file takes the data folder's place, so nothing can be saved there.
    const std::string notAFolder = data.write("file", "x");
    setenv("TOVSHOLT_DATA_DIR", notAFolder.c_str(), 1);
    ProbeDelegate app([this] { return firstLayer(); }, &clock);
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(layersMade, 1);
    EXPECT_TRUE(snapshot.storefront);
    EXPECT_TRUE(snapshot.window);
}

TEST_F(AppDelegateTest, StorefrontStartsWithItsWarningHookAndOverlayCorner)
{
    AppDelegate app([this] { return firstLayer(); }, &clock);
    // Only the platform start-up runs here; the storefront it makes is then checked directly.
    ASSERT_TRUE(app.startPlatform());
    steam::Storefront* storefront = steam::Storefront::get();
    EXPECT_EQ(storefront->overlayNotificationPosition(), 3);
    EXPECT_EQ(storefront->loggedOnQueries(), 1);
    testing::internal::CaptureStderr();
    // The warning hook writes its text to stderr unchanged.
    storefront->warn(1, "storefront: careful\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "storefront: careful\n");
}

TEST_F(AppDelegateTest, FocusAndFullscreenChangesBecomeGameEvents)
{
    std::vector<std::string> events;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // As it is once the window is open.
    dispatcher->setEnabled(true);
    std::vector<engine::EventListenerCustom*> listeners;
    // One listener per application event name, each logging the name it was made for.
    for (const char* name : { AppDelegate::kEventDidEnterBackground, AppDelegate::kEventWillEnterForeground,
             AppDelegate::kEventDidEnterFullscreen, AppDelegate::kEventDidExitFullscreen }) {
        auto* listener = engine::EventListenerCustom::create(
            name, [&events, name](engine::EventCustom*) { events.push_back(name); });
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        listeners.push_back(listener);
    }
    AppDelegate app([this] { return firstLayer(); }, &clock);
    ASSERT_TRUE(app.startPlatform());
    // Registers the defaults file with the settings manager so the fullscreen hooks below have a
    // file to write.
    dzSettingsManager::getInstance()->addFile("defaults.sav", nullptr, false);

    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    app.applicationDidEnterFullscreen();
    // Entering fullscreen saves "fullscreenOn":true into defaults.sav on disk.
    EXPECT_NE(contents(data.str() + "defaults.sav").find("\"fullscreenOn\":true"), std::string::npos);
    app.applicationDidExitFullscreen();
    EXPECT_NE(contents(data.str() + "defaults.sav").find("\"fullscreenOn\":false"), std::string::npos);
    // Each hook dispatches its custom event once, in call order.
    EXPECT_EQ(events,
        (std::vector<std::string> { "event_app_did_enter_background", "event_app_will_enter_foreground",
            "event_app_did_enter_fullscreen", "event_app_did_exit_fullscreen" }));
    // The dispatcher belongs to the shared director, so the listeners are removed before `events`,
    // which they capture, goes out of scope.
    for (engine::EventListenerCustom* listener : listeners) {
        dispatcher->removeEventListener(listener);
    }
}

} // namespace
