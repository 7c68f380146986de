/*
 * Runs the game's asset registration against the real resource folder, on top of
 * tvtest::DrawingTest. registerShaderPrograms fills a fresh GLProgramCache with the four game
 * programs. loadSpriteSheets replaces the sprite-frame cache with the resident sheets.
 * registerPlayerAnimations and registerGameAnimations fill the dzAnimationRegistry definition
 * table. Scenes load more sheets for themselves, so the full-build check loads those before asking
 * for every animation. TearDown destroys the registry and the program cache and clears the search
 * paths, so the next test starts with empty caches.
 */
#include "game/app/registry/dzAssetRegistration.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// These keys are looked up in the program cache after registration.
constexpr const char* kGamePrograms[]
    = { "dzThresholdShaderProgram", "dzMask", "dzWaterShaderHighDetail", "dzWaterShaderLowDetail" };

// The sheets the scenes load for themselves; their animations are requested
// only while those scenes run.
constexpr const char* kSceneSheets[] = {
    "spritesheets/ingame/TVL_fireworks.plist",
    "spritesheets/menu/TVL_menu_arena_select.plist",
    "spritesheets/menu/TVL_menu_card_shuffle.plist",
    "spritesheets/backgrounds/TVL_background_arena_1.plist",
    "spritesheets/backgrounds/TVL_background_arena_3.plist",
};

class dzAssetRegistrationTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({ TOVSHOLT_RESOURCES_DIR });
    }
    void TearDown() override
    {
        dzAnimationRegistry::destroyInstance();
        GLProgramCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({});
        DrawingTest::TearDown();
    }
};

TEST_F(dzAssetRegistrationTest, GameProgramsJoinAFreshCacheWithTheirAttributes)
{
    // After release the cache holds the only reference, so dropping the cache is what removes
    // "stale".
    auto* stale = new GLProgram();
    GLProgramCache::getInstance()->addGLProgram(stale, "stale");
    stale->release();

    registerShaderPrograms();
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Registration starts from a fresh cache, so nothing added before it survives.
    EXPECT_EQ(cache->getGLProgram("stale"), nullptr);
    // The engine's default programs are loaded alongside the game's own.
    EXPECT_NE(cache->getGLProgram(GLProgramCache::keyForDefaultProgram(
                  GLProgramCache::DefaultProgram::POSITION_TEXTURE_COLOR)),
        nullptr);
    for (const char* key : kGamePrograms) {
        SCOPED_TRACE(key);
        GLProgram* program = cache->getGLProgram(key);
        ASSERT_NE(program, nullptr);
        // Every game program binds a_position at location 0.
        EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_position"), 0);
        const GLint texCoord = glGetAttribLocation(program->getProgram(), "a_texCoord");
        // A shader that does not read the coordinate has no such attribute.
        EXPECT_TRUE(texCoord == 2 || texCoord == -1) << texCoord;
    }
}

TEST_F(dzAssetRegistrationTest, AMissingShaderFileLeavesOnlyItsProgramOut)
{
    // Without the search path no shader file is found: all four are left out, logged.
    FileUtils::getInstance()->setSearchPaths({});
    tvtest::LogCapture log;
    registerShaderPrograms();
    for (const char* key : kGamePrograms) {
        EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(key), nullptr) << key;
        // Each missing program is logged once, with its key in quotes.
        EXPECT_EQ(log.count(std::string("'") + key + "'"), 1) << key;
    }
}

TEST_F(dzAssetRegistrationTest, ResidentSheetsReplaceWhatTheCacheHeld)
{
    // The title-screen sheet is not resident, so its frames show whether loadSpriteSheets replaced
    // the cache or added to it.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheets/menu/TVL_menu_titlescreen.plist");
    ASSERT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_titlescreen.png"), nullptr);
    loadSpriteSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache->getSpriteFrameByName("TVL_titlescreen.png"), nullptr);
    // Frames from two different resident sheets are checked.
    EXPECT_NE(cache->getSpriteFrameByName("TVL_willy_idle_01.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("TVL_menu_scorecard_small_05.png"), nullptr);
    // Resident frames survive the purge of unused frames.
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("TVL_willy_idle_01.png"), nullptr);
}

TEST_F(dzAssetRegistrationTest, RegistersEverythingWithoutAMissingFrame)
{
    loadSpriteSheets();
    for (const char* sheet : kSceneSheets) {
        // The scene sheets are loaded so that scene-only animations can build as well.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    registerGameAnimations();
    dzAnimationRegistry* registry = dzAnimationRegistry::getInstance();

    tvtest::LogCapture log;
    for (const auto& [name, definition] : registry->getDefinitions()) {
        SCOPED_TRACE(name);
        Animation* animation = registry->getAnimation(name);
        ASSERT_NE(animation, nullptr);
        // The built animation has one frame per stored name, plus one more when an empty last
        // frame is asked for.
        const size_t expected = definition.frameNames.size() + (definition.appendEmptyFrame ? 1 : 0);
        EXPECT_EQ(animation->getFrames().size(), expected);
        EXPECT_EQ(animation->getLoops(), static_cast<unsigned>(definition.loops));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), definition.delayPerFrame);
    }
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(dzAssetRegistrationTest, TablesFollowTheirRules)
{
    registerPlayerAnimations();
    // The player table alone holds 67 definitions; after the game table as well there are 228.
    EXPECT_EQ(dzAnimationRegistry::getInstance()->getDefinitions().size(), 67u);
    registerGameAnimations();
    const auto& definitions = dzAnimationRegistry::getInstance()->getDefinitions();
    EXPECT_EQ(definitions.size(), 228u);
    // at() throws for a missing name, which fails the test.
    auto frames = [&](const char* name) { return definitions.at(name).frameNames; };
    using Names = std::vector<std::string>;

    // The front land animation of the jetpack takes its frames from the body's images.
    EXPECT_EQ(frames("willy_powerup_jetpack_front_tier_1_land"),
        (Names { "TVL_willy_powerup_jetpack_body_tier_1_land_01.png",
            "TVL_willy_powerup_jetpack_body_tier_1_land_02.png" }));
    EXPECT_EQ(frames("willy_powerup_icarus_tier_1_back").front(), "TVL_powerup_wings_01.png");
    const dzAnimationDefinition& dust = definitions.at("najib_doublejump_dust");
    EXPECT_EQ(dust.frameNames.size(), 5u);
    EXPECT_FLOAT_EQ(dust.delayPerFrame, 0.05f);
    EXPECT_TRUE(dust.appendEmptyFrame);

    // One flame sequence is split into two animations: 01 to 02 starts the fire and 03 to 04 keeps
    // it going.
    EXPECT_EQ(frames("TVL_loopblocker_fire_start"),
        (Names { "TVL_loopblocker_flame_01.png", "TVL_loopblocker_flame_02.png" }));
    EXPECT_EQ(frames("TVL_loopblocker_fire"),
        (Names { "TVL_loopblocker_flame_03.png", "TVL_loopblocker_flame_04.png" }));
    EXPECT_EQ(frames("scorecard_small_flip_2"), (Names { "TVL_menu_scorecard_small_01.png" }));
    const Names lock = frames("TVL_levelselect_lock");
    // The lock uses four-digit numbers, 0001 to 0047, which gives 47 frames.
    ASSERT_EQ(lock.size(), 47u);
    EXPECT_EQ(lock.front(), "TVL_menu_lock0001.png");
    EXPECT_EQ(lock.back(), "TVL_menu_lock0047.png");
    EXPECT_EQ(frames("TVL_nail_shine").back(), "TVL_nailgun_nail_009.png");
    EXPECT_EQ(frames("TVL_platform_flash_left"),
        (Names { "TVL_platform_left_on.png", "TVL_platform_left_off.png" }));
    // idle_b reuses idle_a's frames.
    EXPECT_EQ(frames("TVL_puppet_c_idle_b"), frames("TVL_puppet_c_idle_a"));
    EXPECT_EQ(definitions.at("TVL_card_spincard").loops, 4);
    EXPECT_EQ(definitions.at("TVL_puppet_c_cheer_a").loops, 6);
}

} // namespace

// Rows of the round's animation table that use the rarer options: a first
// number above 1, a rate of 1/60 or 1/30, several loops, an empty last frame.
TEST_F(dzAssetRegistrationTest, RoundAnimationsKeepTheirRatesLoopsAndRanges)
{
    // One expected row: the first frame name tells where the range starts, and frameCount tells
    // how far it runs.
    struct Row {
        const char* name;
        const char* firstFrame;
        size_t frameCount;
        float delayPerFrame;
        int32_t loops;
        bool emptyLastFrame;
    };
    // TVL_card_poof starts at 05, and its 8 frames run from 05 through 12.
    const Row rows[] = {
        { "TVL_card_poof", "TVL_card_poof_05.png", 8, 0.1f, 1, false },
        { "TVL_card_pidgeon", "TVL_card_pigeon_only_01.png", 8, 0.1f, 4, false },
        { "TVL_gattler_muzzle_flash", "TVL_gattler_flare_01.png", 3, 1.0f / 60, 1, true },
        { "TVL_blood_puddle_splash", "TVL_Puddlesplash_A_02.png", 3, 1.0f / 30, 1, true },
        { "TVL_background_one_green_flag_ani", "TVL_Flag_Green_Day02.png", 3, 1.0f / 6, 1, false },
        { "TVL_platform_explode", "TVL_platform_explosion_001.png", 9, 0.05f, 1, true },
    };
    registerGameAnimations();
    const auto& definitions = dzAnimationRegistry::getInstance()->getDefinitions();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = definitions.find(row.name);
        ASSERT_NE(found, definitions.end());
        const dzAnimationDefinition& definition = found->second;
        ASSERT_EQ(definition.frameNames.size(), row.frameCount);
        EXPECT_EQ(definition.frameNames.front(), row.firstFrame);
        EXPECT_FLOAT_EQ(definition.delayPerFrame, row.delayPerFrame);
        EXPECT_EQ(definition.loops, row.loops);
        EXPECT_EQ(definition.appendEmptyFrame, row.emptyLastFrame);
    }
}
