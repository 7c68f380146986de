/*
 * Tests the barrels challenge manager on the shared ChallengeTest fixture, which supplies the
 * round scene, player, grid, trap rails, a recording mode delegate and a log of sounds and events.
 * Each test loads a JSON configuration through setUpManager, starts the manager, then grabs,
 * breaks or loses barrels. It checks the "grabbed/goal" counter text, the standing barrels, the
 * logged sounds and events and what the delegate was told. The steps always run in that order: set
 * up, then start, then grabs or losses.
 */
#include "game/modes/dzGmBarrelsManager.h"

#include "engine/events/EventListenerCustom.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "tests/game/modes/ChallengeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Only barrels_to_grab varies; a goal of 12 ends the text with "barrels_to_grab": 12}.
std::string configWithGoal(int goal)
{
    return R"({"director_idx": 309, "player_spawn_position": [496, 248], "audience_fill": 37, "barrels_to_grab": )"
        + std::to_string(goal) + "}";
}

// The barrels challenge in the test round, with its delegate and the rails.
class BarrelsChallengeTest : public tvtest::ChallengeTest<dzGmBarrelsManager> {
protected:
    // Goes through the support helper with this fixture's manager; after each grab in a running
    // challenge the tests expect a non-null barrel.
    dzBarrel* grabBarrel() { return grabBarrelOf(manager); }

    std::string counterText() const { return ChallengeTest::counterText(manager->objectiveCounter); }
};

// Shows how each key is used: audience_fill 37 becomes a background fill of 0.37,
// player_spawn_position places the player, and the start position is the centre of the
// director_idx cell. The manager stays stopped until start.
TEST_F(BarrelsChallengeTest, SetUpReadsTheConfigurationAndShowsTheGoal)
{
    ASSERT_TRUE(setUpManager(configWithGoal(12)));
    EXPECT_EQ(manager->barrelsToGrab, 12);
    EXPECT_EQ(counterText(), "0/12");
    ASSERT_NE(manager->objectiveCounter, nullptr);
    EXPECT_EQ(manager->objectiveCounter->getParent(), roundScene);
    EXPECT_EQ(manager->objectiveCounter->getLocalZOrder(), 99);
    EXPECT_TRUE(manager->objectiveCounter->getPosition().equals(Vec2(135, 598)));
    EXPECT_EQ(manager->objectiveCounter->getScale(), 2.0f);
    EXPECT_TRUE(player->getPosition().equals(Vec2(496, 248)));
    EXPECT_FLOAT_EQ(roundScene->background->fills.back(), 0.37f);
    EXPECT_TRUE(manager->getStartPosition().equals(grid.getCellCenter(309)));
    EXPECT_EQ(manager->getConversationKey(), "convo_campaign_1");
    EXPECT_EQ(manager->candidateCells.size(), 38u)
        << "the arcade's cells: solid runs outside the edge columns";
    EXPECT_FALSE(manager->running);
    // Both listeners must exist after set-up and carry fixed priority -1.
    for (auto* listener : { manager->repositionListener, manager->hideListener }) {
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->getFixedPriority(), -1);
    }
}

TEST_F(BarrelsChallengeTest, AConfigurationThatCannotBeReadIsRefusedNamingTheFile)
{
    struct Case {
        const char* file;
        const char* text;
    };
    // An empty text, an object that is never closed, and a top-level array instead of an object.
    const Case cases[] = {
        { "missing.dat", "" },
        { "broken.dat", "{\"barrels_to_grab\": 12" },
        { "list.dat", "[12]" },
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so the find sees only this case's output.
        tvtest::LogCapture log;
        EXPECT_FALSE(setUpManager(c.text, c.file)) << c.file;
        EXPECT_NE(log.text().find(c.file), std::string::npos) << log.text();
        EXPECT_EQ(manager->objectiveCounter, nullptr) << c.file;
    }
    // Missing keys keep their defaults: no goal, so the first barrel wins.
    ASSERT_TRUE(setUpManager(R"({"director_idx": 309})"));
    // A missing barrels_to_grab leaves the goal at 0, shown as "0/0".
    EXPECT_EQ(counterText(), "0/0");
    manager->start();
    grabBarrel();
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
}

TEST_F(BarrelsChallengeTest, EveryFifthBarrelBringsATrapRoundAndTheGoalWinsWithoutANewBarrel)
{
    ASSERT_TRUE(setUpManager(configWithGoal(12)));
    manager->start();
    // A second start must not add a second barrel or a second spawn sound.
    manager->start();
    EXPECT_TRUE(rails.isStarted()) << "the traps start with the challenge";
    ASSERT_EQ(standingBarrels().size(), 1u);
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { "sound:event:/Other/barrel/spawn" });

    std::vector<int> newRounds;
    for (int grab = 1; grab <= 12; ++grab) {
        // The log is cleared before each grab so logged() sees only that grab's output.
        log.clear();
        const dzBarrel* grabbed = grabBarrel();
        ASSERT_NE(grabbed, nullptr);
        EXPECT_TRUE(grabbed->exploded);
        EXPECT_EQ(counterText(), std::to_string(grab) + "/12");
        if (!logged("event:event_new_round").empty()) {
            newRounds.push_back(grab);
        }
        if (grab < 12) {
            ASSERT_EQ(standingBarrels().size(), 1u) << "the next barrel comes at once, grab " << grab;
            EXPECT_TRUE(logged("event:event_dimiss_all_cards").empty());
        }
        // A fifth grab plays break_last after break and before default, then the next barrel's
        // spawn sound.
        if (grab == 5) {
            EXPECT_EQ(logged("sound:"),
                (std::vector<std::string> { "sound:event:/Other/barrel/break",
                    "sound:event:/Other/barrel/break_last", "sound:event:/Other/barrel/default",
                    "sound:event:/Other/barrel/spawn" }));
        }
    }
    // Only 5 and 10: the twelfth grab reaches the goal and ends the challenge instead of starting
    // a round.
    EXPECT_EQ(newRounds, (std::vector<int> { 5, 10 }));
    // After the winning grab the log holds only its output: no spawn sound, then the won sound and
    // the card dismissal.
    EXPECT_EQ(logged("sound:"),
        (std::vector<std::string> { "sound:event:/Other/barrel/break", "sound:event:/Other/barrel/default",
            "sound:event:/Campaign/campaignWon" }));
    EXPECT_EQ(logged("event:"),
        (std::vector<std::string> {
            "event:event_barrel_grabbed", "event:event_flash_grid_lights", "event:event_dimiss_all_cards" }));
    EXPECT_TRUE(standingBarrels().empty());
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(manager->ended);
}

TEST_F(BarrelsChallengeTest, AGoalOfFiveWinsWithoutANewTrapRound)
{
    // Five is both a trap-round grab and the goal; the goal takes precedence, so one dismissal and
    // no new round.
    ASSERT_TRUE(setUpManager(configWithGoal(5)));
    manager->start();
    for (int grab = 1; grab <= 5; ++grab) {
        grabBarrel();
    }
    EXPECT_TRUE(logged("event:event_new_round").empty());
    EXPECT_EQ(logged("event:event_dimiss_all_cards").size(), 1u);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(standingBarrels().empty());
}

TEST_F(BarrelsChallengeTest, ALostOrDestroyedBarrelIsReplacedAtOnceUncounted)
{
    ASSERT_TRUE(setUpManager(configWithGoal(12)));
    manager->start();
    dzBarrel* first = standingBarrels().front();
    // Both destroyBy(nullptr) and fellOutOfArena bring a new barrel at once without counting a
    // grab.
    first->destroyBy(nullptr);
    ASSERT_EQ(standingBarrels().size(), 1u);
    dzBarrel* second = standingBarrels().front();
    EXPECT_NE(second, first);
    second->fellOutOfArena();
    ASSERT_EQ(standingBarrels().size(), 1u);
    EXPECT_NE(standingBarrels().front(), second);
    EXPECT_EQ(manager->barrelsGrabbed, 0);
    EXPECT_EQ(counterText(), "0/12");
    // The broken and the lost barrel leave the layer and free their cells.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    // Once the two removed barrels are gone, only the replacement's cell stays occupied.
    EXPECT_EQ(manager->occupiedCells.size(), 1u);
}

TEST_F(BarrelsChallengeTest, AGrabAfterALossCountsButBringsNoBarrel)
{
    ASSERT_TRUE(setUpManager(configWithGoal(12)));
    manager->start();
    // The scene loses the challenge when the player dies.
    manager->finish(false);
    log.clear();
    grabBarrel();
    EXPECT_EQ(counterText(), "1/12");
    EXPECT_TRUE(standingBarrels().empty());
    EXPECT_EQ(logged("event:event_dimiss_all_cards").size(), 1u);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
}

TEST_F(BarrelsChallengeTest, ABarrelCarriedOffFreesItsCellAtOnce)
{
    ASSERT_TRUE(setUpManager(configWithGoal(12)));
    manager->start();
    ASSERT_EQ(standingBarrels().size(), 1u);
    dzBarrel* barrel = standingBarrels().front();
    const int cell = barrel->cell;
    ASSERT_EQ(manager->occupiedCells, (std::set<int> { cell }));
    // leaveCell clears the barrel's cell to -1 and frees it in occupiedCells at once, without
    // waiting for removal.
    barrel->leaveCell();
    EXPECT_EQ(barrel->cell, -1);
    EXPECT_TRUE(manager->occupiedCells.empty());
}

} // namespace
