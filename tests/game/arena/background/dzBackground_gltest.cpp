/*
 * Tests dzBackground and its factory createForArena: the crowd it owns and starts only on stage,
 * the listeners it adds on entering and drops on leaving, fireworks bursts and who unloads their
 * sheet, which scenery and stand rows each arena index gets, which stilt frame a campaign
 * challenge shows, and that a missing sheet is logged rather than fatal. The helpers read a
 * background from outside: poses snapshots each child's rotation and action count so any turn or
 * new action shows as a difference, bursts picks out the sprites at z-order -1, and
 * buildAndDestroy lets a background be destroyed between two checks.
 */
#include "game/arena/background/dzBackground.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/background/dzBackgroundArenaOne.h"
#include "game/arena/background/dzBackgroundArenaThree.h"
#include "game/arena/background/dzBackgroundArenaTwo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/traps/dzTrap.h"
#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Present in the frame cache exactly while the fireworks sheet is loaded.
constexpr const char* kFireworkFrame = "TVL_fireworks_01.png";

class BackgroundTest : public tvtest::SceneryTest {
protected:
    // Every rotation and running action among the background's children.
    static std::vector<float> poses(dzBackground* background)
    {
        std::vector<float> found;
        for (engine::Node* child : background->getChildren()) {
            // Two values a child, so comparing two snapshots catches a child that turned as well
            // as one that started or ended an action.
            found.push_back(child->getRotation());
            found.push_back(static_cast<float>(child->getNumberOfRunningActions()));
        }
        return found;
    }

    // Built and then destroyed once the frame's autorelease pool has let go.
    template <typename Use> void buildAndDestroy(Use use)
    {
        dzBackground* background = dzBackground::create();
        // The retain keeps the background alive through the frame that drains the autorelease
        // pool; the release after it can then be the last reference, which runs the destructor and
        // lets the test check what it unloads.
        background->retain();
        use(background);
        frame();
        background->release();
    }

    std::vector<engine::Sprite*> bursts(dzBackground* background) const
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : background->getChildren()) {
            // A burst is any sprite at local z-order -1; in these tests nothing else in the
            // background sits there.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getLocalZOrder() == -1) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

} // namespace

TEST_F(BackgroundTest, ThePlainBackgroundHoldsTheCrowdAndStartsItOnStage)
{
    dzBackground* background = dzBackground::create();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 2.0f);
    ASSERT_NE(background->audience, nullptr);
    EXPECT_EQ(background->audience->getParent(), background);
    EXPECT_FALSE(background->audience->active);
    background->setAudienceFill(1.5f);
    // A fill of 1.5 is clamped to 1.0.
    EXPECT_FLOAT_EQ(background->audience->fill, 1.0f);

    _scene->addChild(background);
    // The crowd only starts once the background is on stage.
    EXPECT_TRUE(background->audience->active);
    EXPECT_NE(background->cartArrivedListener, nullptr);
    EXPECT_NE(background->barrelGrabbedListener, nullptr);
    background->removeFromParent();
    EXPECT_EQ(background->cartArrivedListener, nullptr);
    // Both listeners go on leaving the stage, so a removed background no longer reacts to carts or
    // barrels.
    EXPECT_EQ(background->barrelGrabbedListener, nullptr);
}

TEST_F(BackgroundTest, FireworksBurstInTheUpperHalfOneAfterAnotherWithASound)
{
    std::vector<std::string> sounds;
    dzArenaServices::get().playEvent = [&sounds](const std::string& path) {
        sounds.push_back(path);
        // Records the path and reports no sound instance.
        return -1;
    };
    // The bursts stay: no animation ends them.
    dzArenaServices::get().playAnimation = [](engine::Sprite*, const std::string&, bool, int, bool, float) {
        return true;
    };
    dzBackground* background = dzBackground::create();
    _scene->addChild(background);
    background->playFireworks();
    EXPECT_TRUE(background->fireworksLoaded);
    ASSERT_EQ(bursts(background).size(), 1u);
    const engine::Vec2 position = bursts(background).front()->getPosition();
    EXPECT_GE(position.x, -240.0f);
    EXPECT_LT(position.x, 240.0f);
    // Bursts land only in the upper half of a 480 by 320 window centred on the origin: x from -240
    // and y from 0, both below the far edge.
    EXPECT_GE(position.y, 0.0f);
    EXPECT_LT(position.y, 160.0f);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Other/Fireworks/firework" });

    // The next burst follows within 1.0 to 1.9 s.
    for (int frameIndex = 0; frameIndex < 59; ++frameIndex) {
        frame();
    }
    // At 1/60 s a frame, 59 frames stay short of the 1.0 s minimum gap, so no second burst yet.
    EXPECT_EQ(bursts(background).size(), 1u);
    for (int frameIndex = 0; frameIndex < 60; ++frameIndex) {
        frame();
    }
    // After 119 frames the 1.9 s maximum has passed, so exactly one more burst has appeared.
    EXPECT_EQ(bursts(background).size(), 2u);
    background->removeFromParent();
}

TEST_F(BackgroundTest, TheArenaIndexPicksTheSceneryItsStandsAndWhetherGearsTurn)
{
    struct Case {
        int32_t arena;
        const char* kind;
        std::vector<int32_t> rows;
    };
    // Indices 0 to 2 give the three arena subclasses with their stand row totals; 3 and -1 fall
    // back to the plain background with no rows.
    const Case cases[] = {
        { 0, "one", { 75, 75 } },
        { 1, "two", { 70, 10, 10, 10, 10 } },
        { 2, "three", { 20, 20, 20 } },
        { 3, "plain", {} },
        { -1, "plain", {} },
    };
    for (const Case& arena : cases) {
        SCOPED_TRACE(arena.arena);
        // A new capture per case, so a missing frame is blamed on the arena that named it.
        tvtest::LogCapture log;
        dzBackground* background = dzBackground::createForArena(arena.arena);
        ASSERT_NE(background, nullptr);
        // Every frame and animation the scenery names is in the generated sheets.
        EXPECT_EQ(log.count("no sprite frame"), 0);
        EXPECT_EQ(log.count("no animation"), 0);
        const char* kind = dynamic_cast<dzBackgroundArenaOne*>(background) ? "one"
            : dynamic_cast<dzBackgroundArenaTwo*>(background)              ? "two"
            : dynamic_cast<dzBackgroundArenaThree*>(background)            ? "three"
                                                                           : "plain";
        EXPECT_STREQ(kind, arena.kind);
        EXPECT_FLOAT_EQ(background->getScale(), 2.0f);
        ASSERT_NE(background->audience, nullptr);
        std::vector<int32_t> rows;
        for (dzAudienceStrip* row : background->audience->strips) {
            rows.push_back(row->total);
            EXPECT_EQ(row->getParent(), background);
        }
        EXPECT_EQ(rows, arena.rows);
        if (arena.rows.empty()) {
            // With no rows the crowd is the plain background's only child.
            EXPECT_EQ(background->getChildrenCount(), 1);
        }

        _scene->addChild(background);
        const std::vector<float> before = poses(background);
        carrierArrives(false);
        carrierArrives(true);
        // Two carriers, one per rail, change the children's poses only in arena one, the one with
        // gears.
        EXPECT_EQ(poses(background) != before, arena.arena == 0);
        background->removeFromParent();
    }
}

TEST_F(BackgroundTest, ChallengeStiltsShowOnlyInTheirCampaignChallenge)
{
    struct Case {
        int32_t arena;
        kDzGameMode mode;
        int challenge;
        const char* frame;
        engine::Vec2 position;
    };
    const engine::Vec2 centre(0.0f, 0.0f);
    // The special frame number is ten times the arena index plus the challenge number: arena 1
    // with challenge 7 shows challenge_17. Any other mode or challenge shows the arena's usual
    // stilts, which arenas two and three place lower.
    const Case cases[] = {
        { 0, kDzGameModeCampaign, 9, "TVL_arena_one_challenge_9_stilts.png", centre },
        { 0, kDzGameModeCampaign, 3, "TVL_arena_one_stilts.png", centre },
        { 0, kDzGameModeArcade, 9, "TVL_arena_one_stilts.png", centre },
        { 0, kDzGameModeVersus, 9, "TVL_arena_one_stilts.png", centre },
        { 1, kDzGameModeCampaign, 7, "TVL_arena_two_challenge_17_stilts.png", centre },
        { 1, kDzGameModeCampaign, 3, "TVL_arena_two_challenge_13_stilts.png", centre },
        { 1, kDzGameModeCoop, 7, "TVL_level2_stilts.png", engine::Vec2(0.0f, -64.0f) },
        { 1, kDzGameModeCampaign, 9, "TVL_level2_stilts.png", engine::Vec2(0.0f, -64.0f) },
        { 2, kDzGameModeCampaign, 4, "TVL_arena_three_challenge_24_stilts.png", centre },
        { 2, kDzGameModeCampaign, 8, "TVL_arena_three_challenge_28_stilts.png", centre },
        { 2, kDzGameModeArcade, 8, "TVL_level3_poles.png", engine::Vec2(0.0f, -160.0f) },
    };
    for (const Case& round : cases) {
        SCOPED_TRACE(round.frame);
        currentGameSetup.gameMode = round.mode;
        // Both edits to currentGameSetup are undone by SceneryTest's tear-down.
        currentGameSetup.params["challengeNum"] = engine::Value(round.challenge);
        dzBackground* background = dzBackground::createForArena(round.arena);
        ASSERT_NE(background, nullptr);
        std::vector<engine::Vec2> found;
        for (engine::Node* child : background->getChildren()) {
            if (shows(child, round.frame)) {
                found.push_back(child->getPosition());
            }
        }
        // Exactly one child shows the expected frame, at the expected place; a second copy or a
        // missing one fails.
        EXPECT_TRUE(tvtest::same(found, std::vector<engine::Vec2> { round.position }));
    }
}

TEST_F(BackgroundTest, TheFirstFireworksLoadTheirSheetWhichOnlyTheBackgroundThatLoadedItDrops)
{
    dzArenaServices::get().playAnimation = [](engine::Sprite*, const std::string&, bool, int, bool, float) {
        return true;
    };
    // The sheet starts unloaded, so the first playFireworks must load it.
    ASSERT_FALSE(hasFrame(kFireworkFrame));
    buildAndDestroy([this](dzBackground* background) {
        _scene->addChild(background);
        background->playFireworks();
        EXPECT_TRUE(hasFrame(kFireworkFrame));
        background->playFireworks();
        // The second call reuses the loaded sheet and still adds a burst.
        EXPECT_EQ(bursts(background).size(), 2u);
        background->removeFromParent();
    });
    // The background that loaded the sheet unloads it when destroyed.
    EXPECT_FALSE(hasFrame(kFireworkFrame));

    // Loaded by someone else: a background that never fired leaves it.
    loadSheet(dzBackground::kFireworksSheet);
    buildAndDestroy([this](dzBackground* background) {
        _scene->addChild(background);
        background->removeFromParent();
    });
    // A background that never played fireworks did not load the sheet, so it leaves it for whoever
    // did.
    EXPECT_TRUE(hasFrame(kFireworkFrame));
}

TEST_F(BackgroundTest, WithoutItsSheetAnArenaLogsWhatIsMissingAndStillBuildsItsStands)
{
    // With no search paths no sheet can be found, so every frame lookup fails.
    engine::FileUtils::getInstance()->setSearchPaths({});
    for (int32_t arena = 0; arena < 3; ++arena) {
        SCOPED_TRACE(arena);
        tvtest::LogCapture log;
        dzBackground* background = dzBackground::createForArena(arena);
        ASSERT_NE(background, nullptr);
        EXPECT_GT(log.count("no sprite frame"), 0);
        // The stands are built even though the scenery's frames are missing.
        EXPECT_FALSE(background->audience->strips.empty());
        _scene->addChild(background);
        carrierArrives(false);
        background->update(kStep);
        // Carrier events, an update and half a second of actions must all run without the frames;
        // the test fails only if one of them crashes.
        stepActions(0.5f);
        background->removeFromParent();
    }
}
