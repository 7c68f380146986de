/*
 * Exercises the main menu and settings host scenes on the generated resources, with a temporary
 * folder searched ahead of them so that a test can shadow any file. SetUp installs factories that
 * build ProbeScreen first screens, each of which adds its name to the fixture's deleted list when
 * it is destroyed. TearDown removes both factories and the search paths before the drawing base is
 * torn down. The tests check the main menu's movie-below-screen layout, that destroying a host
 * frees every stacked screen, when the menu music starts, the fallback when the movie cannot load,
 * and the settings scene with and without a page factory.
 */
#include "game/ui/dzMainMenuScene.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/LWFNode.h"
#include "game/ui/dzMenuScene.h"
#include "game/ui/dzSettingsScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MenuStage.h"
#include "tests/support/SameValue.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// A screen that writes its name to a log when it is deleted.
class ProbeScreen : public dzMenuScene {
public:
    // Follows the init-then-autorelease pattern, so the returned screen belongs to the current
    // autorelease pool until a host or stack retains it.
    static ProbeScreen* create(std::string name, std::vector<std::string>* log)
    {
        auto* screen = new ProbeScreen(std::move(name), log);
        screen->init();
        screen->autorelease();
        return screen;
    }
    // The log pointer must outlive the screen; in this fixture it is the deleted vector, which
    // lives as long as the test.
    ~ProbeScreen() override { _log->push_back(_name); }

private:
    // Private, so screens can only be made through create and always carry a log.
    ProbeScreen(std::string name, std::vector<std::string>* log)
        : _name(std::move(name))
        , _log(log)
    {
    }
    std::string _name;
    std::vector<std::string>* _log;
};

// The host scenes with probe screens for first screens, on the generated
// resources behind a folder of overrides, every sound recorded.
class dzMenuHostSceneTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _director->setWinSizeInPoints(Size(tvtest::MenuStage::kWindowWidth, tvtest::MenuStage::kWindowHeight));
        // Overrides come first, so a file written into the temporary folder under a resource's
        // name is found instead of the generated one.
        FileUtils::getInstance()->setSearchPaths({ overrides.str(), TOVSHOLT_RESOURCES_DIR "/" });
        // Both factories capture this, which is why TearDown must clear them before the fixture
        // and its deleted vector go away.
        dzMainMenuScene::setMenuFactory([this]() -> dzMenuScene* { return ProbeScreen::create("menu", &deleted); });
        dzSettingsScene::setPageFactory([this]() -> dzMenuScene* { return ProbeScreen::create("page", &deleted); });
    }
    void TearDown() override
    {
        dzMainMenuScene::setMenuFactory(nullptr);
        dzSettingsScene::setPageFactory(nullptr);
        FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }

    tvtest::TempDir overrides;
    tvtest::AudioRecorder audio;
    std::vector<std::string> deleted;
};

TEST_F(dzMenuHostSceneTest, TheMainMenuHoldsItsMovieBelowItsScreen)
{
    dzMainMenuScene* host = dzMainMenuScene::create();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->getChildrenCount(), 2);
    LWFNode* movie = host->getBackground();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->getLocalZOrder(), 0);
    EXPECT_EQ(host->controller.top()->getLocalZOrder(), 1);
    EXPECT_EQ(host->controller.top()->getParent(), host);
    // Fitted to the window's height and centred across its width.
    EXPECT_TRUE(host->getContentSize().equals(Size(1138, 640)));
    EXPECT_TRUE(movie->getContentSize().equals(host->getContentSize()));
    EXPECT_TRUE(movie->getPosition().equals(Vec2(569, 320)));
    EXPECT_FLOAT_EQ(movie->getLWF()->rendererFactory->scale(), 2.0f);
    EXPECT_EQ(movie->getLWF()->rootMovie->currentFrame, 1);
}

TEST_F(dzMenuHostSceneTest, DestroyingTheHostReleasesEveryStackedScreen)
{
    dzMainMenuScene* host = dzMainMenuScene::create();
    // The extra retain keeps the host alive through the pool clear below, which drops the
    // autorelease references of the host and of both probe screens.
    host->retain();
    host->controller.push(ProbeScreen::create("sub-screen", &deleted));
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(deleted.empty());
    // Releasing the last reference frees the host and, with it, the factory's "menu" screen and
    // the pushed "sub-screen": two entries.
    host->release();
    EXPECT_EQ(deleted.size(), 2u);
}

TEST_F(dzMenuHostSceneTest, TheMenuMusicStartsOnlyWhenItIsNotPlaying)
{
    audio.loadBanks({ "media/Master Bank.bank", "media/Menu.bank", "media/interface.bank" });
    dzAudioManager* sound = dzAudioManager::getInstance();
    // Runs once with the menu music stopped and once with it already looping; the splash loop is
    // started each time so that its stop can be seen.
    for (const bool playing : { false, true }) {
        sound->playLoop("event:/Interface/splashScreens");
        if (playing) {
            sound->playLoop(dzMainMenuScene::kMenuMusic);
        }
        // Cleared after the setup sounds, so only calls made while the host is created and run for
        // one frame are compared.
        audio.clear();
        dzMainMenuScene* host = dzMainMenuScene::create();
        _scene->addChild(host);
        frame();
        std::vector<dzAudioCall::Kind> kinds;
        for (const dzAudioCall& call : audio.calls) {
            kinds.push_back(call.kind);
        }
        using Kind = dzAudioCall::Kind;
        // StopAllLoops is expected in both runs; PlayLoop is added only when the menu music was
        // not already looping.
        const std::vector<Kind> expected = playing ? std::vector<Kind> { Kind::StopAllLoops }
                                                   : std::vector<Kind> { Kind::StopAllLoops, Kind::PlayLoop };
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(audio.calls.front().name, dzMainMenuScene::kMenuMusic) << "every other loop stops";
        // Detached before the next run creates a fresh host.
        _scene->removeChild(host);
    }
}

TEST_F(dzMenuHostSceneTest, WithoutItsMovieTheMainMenuRunsOnBlack)
{
    // An unreadable file under the movie's name shadows the real one through the search-path
    // order.
    overrides.write(dzMainMenuScene::kBackgroundMovie, "not a movie");
    tvtest::LogCapture log;
    dzMainMenuScene* host = dzMainMenuScene::create();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getBackground(), nullptr);
    // Exactly one log line mentions the background movie, and the host keeps only its screen as a
    // child.
    EXPECT_EQ(log.count("background movie"), 1);
    ASSERT_EQ(host->getChildrenCount(), 1);
    EXPECT_EQ(host->getChildren().at(0), host->controller.top());
    // Adding the host and running a frame checks that it still runs without its movie.
    _scene->addChild(host);
    frame();
}

TEST_F(dzMenuHostSceneTest, TheSettingsSceneHostsTheInstalledPageOrStaysEmpty)
{
    dzSettingsScene* settings = dzSettingsScene::create();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getChildrenCount(), 1);
    EXPECT_EQ(settings->controller.count(), 1u);
    EXPECT_TRUE(tvtest::same(settings->getColor(), Color3B(0, 0, 0)));

    // With no page factory, create still returns a scene, but with an empty stack and a single log
    // line.
    dzSettingsScene::setPageFactory(nullptr);
    tvtest::LogCapture log;
    settings = dzSettingsScene::create();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->controller.count(), 0u);
    EXPECT_EQ(log.count("dzSettingsScene: no first screen"), 1);
}

} // namespace
