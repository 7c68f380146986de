#include "game/frontend/dzLoadingScene.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/GLProgramCache.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "platform/fmod/System.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The loading layer in the running scene, on a 60 Hz stepped clock, with the
// folder of sound banks ahead of the generated resources on the search paths.
class dzLoadingSceneTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({ banks.str(), TOVSHOLT_RESOURCES_DIR });
        audio = dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
        layer = dzLoadingScene::create();
        ASSERT_NE(layer, nullptr);
        _scene->addChild(layer);
    }
    void TearDown() override
    {
        _scene->removeChild(layer);
        dzAudioManager::destroyInstance();
        dzAnimationRegistry::destroyInstance();
        GLProgramCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }

    // Frames until the sound engine has read the banks and the audio manager noticed.
    void finishBankLoads()
    {
        audio->getSystem()->advanceTime(10);
        audio->update();
    }

    tvtest::TempDir banks;
    dzAudioManager* audio = nullptr;
    dzLoadingScene* layer = nullptr;
};

TEST_F(dzLoadingSceneTest, RegistersTheAssetsHalfASecondAfterItStarts)
{
    // Frames of 1/60 s; the first only starts the actions.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_FALSE(layer->areAssetsLoaded());
    EXPECT_TRUE(dzAnimationRegistry::getInstance()->getDefinitions().empty());
    frame();
    frame();
    EXPECT_TRUE(layer->areAssetsLoaded());
    EXPECT_EQ(dzAnimationRegistry::getInstance()->getDefinitions().size(), 228u);
    EXPECT_NE(GLProgramCache::getInstance()->getGLProgram("dzMask"), nullptr);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_willy_idle_01.png"), nullptr);
    EXPECT_NE(dzAnimationRegistry::getInstance()->getAnimation("willy_idle"), nullptr);
}

TEST_F(dzLoadingSceneTest, MissingBanksAreLoggedAndTheLayerStays)
{
    const std::string manifest = R"({ "buses": ["bus:/Interface", "bus:/SFX", "bus:/Music"] })";
    banks.write("media/Master Bank.bank", manifest);
    banks.write("media/Music.bank", manifest);
    // The other ten are unreadable here, whatever the generated folder holds.
    for (const char* path : dzLoadingScene::kBankPaths) {
        const std::string name(path);
        if (name != "media/Master Bank.bank" && name != "media/Music.bank") {
            banks.write(name, "not a bank");
        }
    }
    tvtest::LogCapture log;
    layer->loadAssets();
    EXPECT_FALSE(layer->areBanksLoaded());
    finishBankLoads();
    EXPECT_TRUE(layer->areBanksLoaded());
    // Ten of the twelve are missing; the game goes on without them.
    EXPECT_EQ(log.count("failed to load"), 10);
    EXPECT_EQ(log.count("media/Other.bank'"), 1) << log.lines.front();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(layer->getParent(), _scene);
}

TEST_F(dzLoadingSceneTest, ShowsTheTitlePictureOverBlack)
{
    frame();
    submit();
    render();
    // The placeholder title, twice its size, covers the black layer.
    const tvtest::Rgba middle = tvtest::pixelAt(480, 320);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

} // namespace
