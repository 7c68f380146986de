/*
 * Tests the settings screen in two forms: the page that dzSettingsScene shows from the main menu,
 * and the board pushed over a dzMenuScene on the fixture's controller. SetUp starts the storefront
 * on a temporary directory, resets the settings manager and registers the defaults file. It then
 * installs a SwitchingView as the director's view and loads the master audio bank so bus mute
 * state can be read. Tests check each change in three places: the widget, the in-memory settings
 * file, and the bytes written to storage as read by stored(). TearDown clears the controller and
 * runs the base teardown before resetting the settings manager and shutting the storefront down,
 * the reverse of SetUp's order.
 */
#include "game/frontend/dzMenuSettings.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/ui/dzLabelSelector.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzSwitch.h"
#include "platform/fmod/Bus.h"
#include "platform/steam/Storefront.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// A window whose full screen can be refused, or switched behind the menu's back.
class SwitchingView : public tvtest::FakeView {
public:
    SwitchingView()
        : FakeView(nullptr, true)
    {
    }
    // When refuses is set the toggle does nothing. This lets tests show that the switch reports
    // the window's real state rather than the requested one.
    void toggleFullscreen() override
    {
        if (!refuses) {
            fullscreen = !fullscreen;
        }
    }
    bool isFullscreen() const override { return fullscreen; }

    bool fullscreen = false;
    bool refuses = false;
};

// The settings screens over a running storefront with "defaults.sav" loaded
// from `store`, on a window that can switch to full screen.
class dzMenuSettingsTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        // The storefront's storage is rooted in the temporary directory, so stored() reads what
        // the game wrote there.
        ASSERT_TRUE(steam::Storefront::init(store.str()));
        dzSettingsManager::resetInstance();
        // The settings manager is reset first, so the defaults file is registered on a fresh
        // instance.
        dzSettingsManager::getInstance()->addFile(dzMenuSettings::kDefaultsFile, nullptr, false);
        view = new SwitchingView();
        view->setFrameSize(960, 640);
        _director->setOpenGLView(view);
        view->release();
        // The logical window size comes from the MenuStage constants, separately from the 960×640
        // frame size set above.
        _director->setWinSizeInPoints(
            Size(tvtest::MenuStage::kWindowWidth, tvtest::MenuStage::kWindowHeight));
        // Without the master bank, getBus finds no buses and muted would always report false.
        audio.loadBanks({ "media/Master Bank.bank" });
        host = Node::create();
        _scene->addChild(host);
        controller.init(host, 999);
    }
    void TearDown() override
    {
        controller.clear();
        FrontEndTest::TearDown();
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
    }

    dzSettingsFile* defaults() const
    {
        return dzSettingsManager::getInstance()->getFile(dzMenuSettings::kDefaultsFile);
    }
    // Reads the raw bytes of the defaults file from the storage directory. These are what reached
    // storage, not what is held in memory.
    std::string stored() const { return tvtest::readBytes(store.path() / dzMenuSettings::kDefaultsFile); }
    steam::RemoteStorage& storage() { return steam::Storefront::get()->remoteStorage(); }
    // A bus that cannot be found reads as not muted.
    bool muted(const char* path) const
    {
        FMOD::Studio::Bus* bus = nullptr;
        bool mute = false;
        if (dzAudioManager::getInstance()->getSystem()->getBus(path, &bus) == FMOD::OK) {
            bus->getMute(&mute);
        }
        return mute;
    }
    // The main menu's page, as its settings button shows it.
    dzMenuSettings* openPage()
    {
        dzSettingsScene* scene = dzSettingsScene::create();
        _scene->addChild(scene);
        frame();
        // Null if the scene's top screen is not a dzMenuSettings.
        return dynamic_cast<dzMenuSettings*>(scene->controller.top());
    }
    // The board over a paused round, settled.
    dzMenuSettings* openBoard()
    {
        // The board goes over a dzMenuScene, as it does over a paused round. Forty-five frames let
        // the drop-in finish, and the in-game test shows that Back is ignored before then.
        controller.push(dzMenuScene::create());
        dzMenuSettings* board = dzMenuSettings::create();
        controller.push(board);
        frames(45);
        return board;
    }
    int row(dzMenuSettings* screen) const
    {
        // Returns -1 when no cell is current.
        return screen->menu->currentCell ? screen->menu->currentCell->row : -1;
    }
    void tap(kDzControl control)
    {
        dzInputDispatcher::dispatchControl(control, true, -1);
        dzInputDispatcher::dispatchControl(control, false, -1);
    }

    tvtest::TempDir store;
    SwitchingView* view = nullptr;
    Node* host = nullptr;
    dzMenuSceneController controller;
};

TEST_F(dzMenuSettingsTest, SoundSwitchesWriteTheirKeyAtOnceAndMuteTheirBusesOnTheNextAudioUpdate)
{
    struct Case {
        const char* key;
        std::vector<const char*> buses;
        bool (dzAudioManager::*isOn)() const;
    };
    const Case cases[] = {
        { "musicOn", { "bus:/Music" }, &dzAudioManager::isMusicOn },
        { "sfxOn", { "bus:/Interface", "bus:/SFX" }, &dzAudioManager::isSfxOn },
    };
    for (bool inGame : { true, false }) {
        dzMenuSettings* screen = inGame ? openBoard() : openPage();
        ASSERT_NE(screen, nullptr);
        for (const Case& c : cases) {
            dzSwitch* item = std::string(c.key) == "musicOn" ? screen->musicSwitch : screen->sfxSwitch;
            dzAudioManager* sound = dzAudioManager::getInstance();
            // Each switch starts on, so the first activate turns it off and the second turns it
            // back on. The setting and its audio flag change at once, but bus mute changes only
            // after update(). getBool is given !on as its default, so a missing key fails the
            // check.
            for (bool on : { false, true }) {
                item->activate();
                EXPECT_EQ(item->on, on) << c.key;
                EXPECT_EQ(defaults()->getBool(c.key, !on), on);
                // The stored text is searched for the key and its value as they appear in the
                // written file, for example "musicOn":false.
                EXPECT_NE(stored().find(std::string("\"") + c.key + "\":" + (on ? "true" : "false")),
                    std::string::npos)
                    << stored();
                EXPECT_EQ((sound->*c.isOn)(), on);
                sound->update();
                for (const char* bus : c.buses) {
                    EXPECT_EQ(muted(bus), !on) << bus;
                }
            }
        }
        // Every case ends with its switch back on, so music is unmuted before the other screen
        // form is tried.
        EXPECT_FALSE(muted("bus:/Music"));
        controller.clear();
    }
}

TEST_F(dzMenuSettingsTest, FullScreenSwitchStoresWhatTheWindowBecame)
{
    struct Case {
        const char* what;
        bool storedBefore;
        bool windowBefore;
        bool refuses;
        bool after;
    };
    // The result depends only on the window's state before the switch and whether it refuses; the
    // stored flag plays no part. In the last case, for example, the stored flag is true and the
    // window is not full screen. The window refuses, so it stays a window, and false is stored
    // over the old true.
    const Case cases[] = {
        { "to full screen", false, false, false, true },
        { "back to a window", true, true, false, false },
        { "refused by the window", false, false, true, false },
        { "switched elsewhere", false, true, false, false },
        { "start-up could not honour it", true, false, true, false },
    };
    for (const Case& c : cases) {
        defaults()->setBool("fullscreenOn", c.storedBefore, true);
        view->fullscreen = c.windowBefore;
        view->refuses = c.refuses;
        dzMenuSettings* screen = openBoard();
        screen->fullscreenSwitch->activate();
        EXPECT_EQ(view->fullscreen, c.after) << c.what;
        EXPECT_EQ(screen->fullscreenSwitch->on, c.after) << c.what;
        EXPECT_EQ(defaults()->getBool("fullscreenOn", !c.after), c.after) << c.what;
        EXPECT_NE(stored().find(std::string("\"fullscreenOn\":") + (c.after ? "true" : "false")),
            std::string::npos);
        controller.clear();
    }
    // The main menu's page shows the window, not the stored flag.
    defaults()->setBool("fullscreenOn", false, true);
    view->fullscreen = true;
    EXPECT_TRUE(openPage()->fullscreenSwitch->on);
}

TEST_F(dzMenuSettingsTest, AFailingWriteIsLoggedOnceAndTheSwitchShowsTheRealState)
{
    dzMenuSettings* screen = openBoard();
    // sfxOn is stored as true first, so the saved bytes already hold it before the write that
    // fails.
    defaults()->setBool("sfxOn", true, true);
    const std::string before = stored();
    // Only the next write fails. The music change is then logged once, still applied for this run,
    // and the stored bytes stay as they were.
    storage().failNextWrites(1);
    tvtest::LogCapture log;
    screen->musicSwitch->activate();
    EXPECT_EQ(log.count("cannot write 'defaults.sav'"), 1);
    EXPECT_FALSE(screen->musicSwitch->on);
    EXPECT_FALSE(dzAudioManager::getInstance()->isMusicOn()) << "the change holds for this run";
    EXPECT_EQ(stored(), before);

    // The next change writes the whole file, the failed change included.
    screen->sfxSwitch->activate();
    EXPECT_NE(stored().find("\"musicOn\":false"), std::string::npos);
    EXPECT_NE(stored().find("\"sfxOn\":false"), std::string::npos);
    EXPECT_EQ(log.count("cannot write"), 1);
}

TEST_F(dzMenuSettingsTest, LanguageStepsFromEnglishToRussianAndBackWithTheArrowsDisabledAtTheEnds)
{
    dzMenuSettings* page = openPage();
    ASSERT_NE(page, nullptr);
    dzLabelSelector* selector = page->languageSelector;
    EXPECT_TRUE(selector->leftArrow->isDisabled());
    // The page opens with row 4 current, and rows count down, so three Downs reach the language
    // selector on row 1.
    EXPECT_EQ(row(page), 4);
    tap(kDzControlMenuRight);
    EXPECT_EQ(dzLocalization::getInstance()->getLanguageIndex(), 0)
        << "the selector counts only when selected";
    for (int i = 0; i < 3; ++i) {
        tap(kDzControlMenuDown);
    }
    ASSERT_EQ(row(page), 1);

    const char* codes[] = { "en", "de", "fr", "es", "ru" };
    // Checks the language index, the code stored for it, the selector's text, that every label was
    // redrawn in the new language, and that the arrows are disabled only at the ends, 0 and 4. The
    // ASSERT_EQ inside the lambda returns from the lambda only, not from the test.
    auto expectLanguage = [&](int index) {
        dzLocalization* texts = dzLocalization::getInstance();
        ASSERT_EQ(texts->getLanguageIndex(), index);
        EXPECT_EQ(defaults()->getString("language", ""), codes[index]);
        EXPECT_EQ(selector->current->getString(), texts->getLanguageDisplayName());
        EXPECT_EQ(page->title->getString(), texts->getText("button_settings"));
        EXPECT_EQ(page->backButton->label->getString(), texts->getText("button_back"));
        EXPECT_EQ(page->musicSwitch->label->getString(), texts->getText("settings_switch_music"));
        EXPECT_EQ(page->sfxSwitch->label->getString(), texts->getText("settings_switch_sfx"));
        EXPECT_EQ(page->fullscreenSwitch->label->getString(), texts->getText("settings_switch_fullScr"));
        EXPECT_EQ(page->languageCaption->getString(), texts->getText("settings_language"));
        EXPECT_EQ(selector->leftArrow->isDisabled(), index == 0) << index;
        EXPECT_EQ(selector->rightArrow->isDisabled(), index == 4) << index;
    };
    for (int index = 1; index <= 4; ++index) {
        tap(kDzControlMenuRight);
        expectLanguage(index);
    }
    EXPECT_NE(page->title->getString(), "Settings") << "relabelled in Russian";
    // At index 4, neither Right nor a direct call to onNextLanguage moves past the last language.
    tap(kDzControlMenuRight);
    expectLanguage(4);
    page->onNextLanguage(selector);
    expectLanguage(4);
    for (int index = 3; index >= 0; --index) {
        tap(kDzControlMenuLeft);
        expectLanguage(index);
    }
    // At index 0, a direct call to onPreviousLanguage also stays put, and the title reads
    // "Settings" again.
    page->onPreviousLanguage(selector);
    expectLanguage(0);
    EXPECT_EQ(page->title->getString(), "Settings");
}

TEST_F(dzMenuSettingsTest, InGameBoardSelectsBackWithItsSoundAndBackPopsAfterTheDropIn)
{
    controller.push(dzMenuScene::create());
    // The audio log is cleared after the screen below is pushed, so only the board's own sounds
    // are counted.
    audio.clear();
    dzMenuSettings* board = dzMenuSettings::create();
    ASSERT_NE(board, nullptr);
    controller.push(board);
    frame();
    EXPECT_EQ(row(board), 0);
    const std::vector<std::string> played = audio.played();
    EXPECT_EQ(played, std::vector<std::string> { "event:/Interface/buttonSelect" }) << "no board sound";
    // Back during the drop-in is ignored, and the stack keeps both screens.
    tap(kDzControlBack);
    EXPECT_EQ(controller.count(), 2u) << "ignored during the drop-in";
    frames(45);
    EXPECT_FLOAT_EQ(board->board->getPositionY(), dzMenuSettings::kRestY);
    // Once the board is at rest, Back pops it and leaves the dzMenuScene below.
    tap(kDzControlBack);
    EXPECT_EQ(controller.count(), 1u);
}

} // namespace
