#include "game/frontend/dzLoadingScene.h"

#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/frontend/dzTitleScreen.h"
#include "platform/fmod/System.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The loading layer in the running scene on a 60 Hz stepped clock; the sound
// engine's clock moves only in finishBankLoads, so the banks load when a test
// says so.
class dzLoadingSceneTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        layer = dzLoadingScene::create();
        ASSERT_NE(layer, nullptr);
        _scene->addChild(layer);
    }

    // The sound engine reads the banks and the audio manager notices.
    void finishBankLoads()
    {
        dzAudioManager::getInstance()->getSystem()->advanceTime(10);
        dzAudioManager::getInstance()->update();
    }
    // Frames until the layer's actions have run its delayed step.
    void passTheDelay() { frames(32); }
    // The splash, started by the banks, played to its last frame.
    void playTheSplash()
    {
        ASSERT_NE(layer->getSplashMovie(), nullptr);
        const LWF::Movie* root = layer->getSplashMovie()->getLWF()->rootMovie;
        for (int i = 0; i < 1000 && !layer->isSplashFinished(); ++i) {
            frame();
        }
        EXPECT_EQ(root->currentFrame, root->totalFrames);
    }

    dzLoadingScene* layer = nullptr;
};

TEST_F(dzLoadingSceneTest, RegistersTheAssetsHalfASecondAfterItStartsThenRequestsTheBanksInOrder)
{
    tvtest::LogCapture log;
    // Frames of 1/60 s; the first only starts the actions.
    frames(30);
    EXPECT_FALSE(layer->areAssetsLoaded());
    EXPECT_TRUE(dzAnimationRegistry::getInstance()->getDefinitions().empty());
    EXPECT_EQ(log.count("requested"), 0);
    frames(2);
    EXPECT_TRUE(layer->areAssetsLoaded());
    EXPECT_EQ(dzAnimationRegistry::getInstance()->getDefinitions().size(), 228u);
    EXPECT_NE(GLProgramCache::getInstance()->getGLProgram("dzMask"), nullptr);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_willy_idle_01.png"), nullptr);

    std::vector<std::string> requested;
    for (const std::string& line : log.lines) {
        if (line.find("requested") != std::string::npos) {
            requested.push_back(line);
        }
    }
    ASSERT_EQ(requested.size(), dzLoadingScene::kBankPaths.size());
    for (std::size_t i = 0; i < requested.size(); ++i) {
        EXPECT_NE(requested[i].find(std::string(dzLoadingScene::kBankPaths[i]) + "'"), std::string::npos)
            << requested[i];
    }
    frames(40);
    EXPECT_EQ(log.count("requested"), 12) << "the delayed step runs once";
}

TEST_F(dzLoadingSceneTest, WaitsForTheBanksThenPlaysTheSplashThenFadesToTheTitle)
{
    passTheDelay();
    // Slow banks: the indicator keeps turning over the title picture.
    const float turned = layer->getLoadingIndicator()->getRotation();
    frames(60);
    EXPECT_NE(layer->getLoadingIndicator()->getRotation(), turned);
    EXPECT_EQ(layer->getSplashMovie(), nullptr);
    EXPECT_EQ(incoming<dzTitleScreen>(), nullptr);

    finishBankLoads();
    ASSERT_TRUE(layer->areBanksLoaded());
    // Hidden, not removed.
    EXPECT_FALSE(layer->getTitleImage()->isVisible());
    EXPECT_FALSE(layer->getLoadingIndicator()->isVisible());
    EXPECT_EQ(layer->getTitleImage()->getParent(), layer);
    ASSERT_NE(layer->getSplashMovie(), nullptr);
    EXPECT_EQ(layer->getSplashMovie()->getParent(), layer);
    EXPECT_TRUE(dzAudioManager::getInstance()->isLoopPlaying(dzLoadingScene::kSplashSound));
    frames(5);
    EXPECT_EQ(incoming<dzTitleScreen>(), nullptr) << "the splash has not ended";

    playTheSplash();
    frame();
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<dzTitleScreen>(&transition), nullptr);
    EXPECT_NE(dynamic_cast<TransitionFade*>(transition), nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), dzLoadingScene::kTitleFadeSeconds);
    // The title was made before the fade: the splash sound stopped, the menu music runs.
    EXPECT_FALSE(dzAudioManager::getInstance()->isLoopPlaying(dzLoadingScene::kSplashSound));
    EXPECT_TRUE(dzAudioManager::getInstance()->isLoopPlaying(dzMainMenuScene::kMenuMusic));
}

TEST_F(dzLoadingSceneTest, BanksThatFailWhileLoadingDoNotHoldTheBoot)
{
    const std::string manifest = R"({ "buses": ["bus:/Interface", "bus:/SFX", "bus:/Music"] })";
    for (const char* path : dzLoadingScene::kBankPaths) {
        const std::string name(path);
        // Ten are unreadable; the sound engine puts them in its error state.
        files.write(name, name == "media/Master Bank.bank" || name == "media/Music.bank" ? manifest : "not a bank");
    }
    tvtest::LogCapture log;
    passTheDelay();
    finishBankLoads();
    EXPECT_TRUE(layer->areBanksLoaded());
    EXPECT_EQ(log.count("failed to load"), 10);
    playTheSplash();
    frame();
    EXPECT_NE(incoming<dzTitleScreen>(), nullptr);
}

TEST_F(dzLoadingSceneTest, AMissingSplashCountsAsShown)
{
    files.write(dzLoadingScene::kSplashMovie, "not a movie");
    tvtest::LogCapture log;
    passTheDelay();
    finishBankLoads();
    EXPECT_EQ(log.count("the splash movie"), 1);
    EXPECT_EQ(layer->getSplashMovie(), nullptr);
    EXPECT_TRUE(layer->isSplashFinished());
    frame();
    EXPECT_NE(incoming<dzTitleScreen>(), nullptr);
    EXPECT_FALSE(dzAudioManager::getInstance()->isLoopPlaying(dzLoadingScene::kSplashSound));
}

TEST_F(dzLoadingSceneTest, ShowsTheTitlePictureOverBlack)
{
    // The test window is 960 points wide: the picture's middle is where the design's is.
    _director->setWinSizeInPoints(Size(960, 640));
    _scene->removeChild(layer);
    layer = dzLoadingScene::create();
    _scene->addChild(layer);
    frame();
    submit();
    render();
    const tvtest::Rgba middle = tvtest::pixelAt(480, 320);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

} // namespace
