/*
 * Tests the bombs challenge manager on the shared ChallengeTest fixture. A configuration lists
 * rounds, each with a duration and the cells of its bombs. The manager queues a round's bombs a
 * delay after the round begins, staggering their appearance. It runs one round clock that drives
 * every bomb's dial, counts defusals through pickupCollected and loses when the clock is no longer
 * below the round's duration. The fixture adds a listener that keeps the user data of every card
 * dismissal. Helpers separate bombs still waiting to spawn from those on stage.
 */
#include "game/modes/dzGmBombsManager.h"

#include "engine/scenegraph/ProgressTimer.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzBombTwo.h"
#include "tests/game/modes/ChallengeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Cells on the floor's row above the ground (row 2): a, b and c.
constexpr int kCellA = 65;
constexpr int kCellB = 75;
constexpr int kCellC = 80;

// Two rounds: a and b within 10 s, then c within the seconds given.
std::string twoRounds(float lastDuration = 5.0f)
{
    // std::to_string writes the float with six decimals, such as 5.000000, which is still a plain
    // JSON number.
    return R"({"director_idx": 394, "player_spawn_position": [816, 440], "audience_fill": 51, "bombs": [)"
           R"({"duration": 10, "idxs": [65, 75]}, {"duration": )"
        + std::to_string(lastDuration) + R"(, "idxs": [80]}]})";
}

class BombsChallengeTest : public tvtest::ChallengeTest<dzGmBombsManager> {
protected:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        // Fixed priority 6; each dismissal's user data is kept so tests can check who sent it.
        dismissListener = engine::EventListenerCustom::create("event_dimiss_all_cards",
            [this](engine::EventCustom* event) { dismissData.push_back(event->getUserData()); });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            dismissListener, 6);
        // Kept in the fixture's listener list alongside the others it holds.
        listeners.push_back(dismissListener);
    }

    // The bombs live or waiting to come into view.
    std::vector<dzBombTwo*> bombs() const
    {
        std::vector<dzBombTwo*> found;
        // Pending spawns come first, so a bomb still waiting to appear is in bombs() but not in
        // bombsOnStage().
        for (const auto& pending : entityWorld->pickupsController.pendingSpawns) {
            if (pending.pickup->type == kDzPickupBombTwo) {
                found.push_back(static_cast<dzBombTwo*>(pending.pickup));
            }
        }
        for (dzPickup* pickup : pickupsOfType(kDzPickupBombTwo)) {
            found.push_back(static_cast<dzBombTwo*>(pickup));
        }
        return found;
    }

    // The bombs on stage, defused ones included.
    std::vector<dzBombTwo*> bombsOnStage() const
    {
        std::vector<dzBombTwo*> found;
        for (dzPickup* pickup : pickupsOfType(kDzPickupBombTwo)) {
            found.push_back(static_cast<dzBombTwo*>(pickup));
        }
        return found;
    }

    // Steps until the round's bombs are queued; false when they never are.
    bool tickUntilActive()
    {
        // At most 300 ticks; the result is roundActive itself, so a round that never starts gives
        // false.
        for (int i = 0; i < 300 && !manager->roundActive; ++i) {
            tick();
        }
        return manager->roundActive;
    }

    // The dial percentage starts at 100 and falls as 100 - 100 * roundClock / duration, as the
    // clock tests check.
    static float dial(const dzBombTwo* bomb) { return bomb->getClock()->fill->getPercentage(); }

    std::string counterText() const { return ChallengeTest::counterText(manager->objectiveCounter); }

    engine::EventListenerCustom* dismissListener = nullptr;
    std::vector<void*> dismissData;
};

TEST_F(BombsChallengeTest, SetUpReadsTheRoundsAndCountsEveryBomb)
{
    // The roundClock, bombsInTotal and counter checks all follow from this two-round set-up.
    ASSERT_TRUE(setUpManager(twoRounds()));
    ASSERT_EQ(manager->rounds.size(), 2u);
    EXPECT_EQ(manager->rounds[0].idxs, (std::vector<int32_t> { kCellA, kCellB }));
    EXPECT_FLOAT_EQ(manager->rounds[0].duration, 10.0f);
    EXPECT_EQ(manager->rounds[1].idxs, (std::vector<int32_t> { kCellC }));
    // Every cell across the rounds counts: 2 + 1 = 3.
    EXPECT_EQ(manager->bombsInTotal, 3);
    EXPECT_EQ(counterText(), "0/3");
    ASSERT_NE(manager->objectiveCounter, nullptr);
    EXPECT_TRUE(manager->objectiveCounter->getPosition().equals(Vec2(137, 598)));
    EXPECT_TRUE(player->getPosition().equals(Vec2(816, 440)));
    expectPlainInitRefused();
}

TEST_F(BombsChallengeTest, AConfigurationWithoutRoundsOrWithARoundWithoutCellsIsRefused)
{
    // Refused in turn: no text, no bombs key, an empty round list, a round with an empty idxs
    // list, and a round without idxs.
    expectRefused("", "missing.dat");
    expectRefused(R"({"director_idx": 394})", "no_key.dat");
    expectRefused(R"({"bombs": []})", "no_rounds.dat");
    expectRefused(
        R"({"bombs": [{"duration": 5, "idxs": [65]}, {"duration": 5, "idxs": []}]})", "no_cells.dat");
    expectRefused(R"({"bombs": [{"duration": 5}]})", "no_idxs.dat");
    // A start without rounds places nothing and runs no clock.
    manager->start();
    tick(150);
    EXPECT_TRUE(bombs().empty());
    EXPECT_FALSE(manager->roundActive);
    EXPECT_TRUE(modeDelegate.finishes.empty());
}

TEST_F(BombsChallengeTest, TwoRoundsComeTwoSecondsAfterTheirBeginningAndDefusingThemAllWins)
{
    ASSERT_TRUE(setUpManager(twoRounds()));
    manager->start();
    EXPECT_TRUE(rails.isStarted()) << "the first round starts the rails";
    // 115 ticks fall short of the delay before the first round's bombs are queued.
    tick(115);
    EXPECT_TRUE(bombs().empty());
    EXPECT_FALSE(manager->roundActive);
    ASSERT_TRUE(tickUntilActive());
    ASSERT_EQ(bombs().size(), 2u);
    // a at once, b 0.2 s later.
    ASSERT_EQ(bombsOnStage().size(), 1u);
    EXPECT_FLOAT_EQ(bombsOnStage()[0]->getPositionX(), grid.getCellCenter(kCellA).x);
    // Twelve more ticks cover the 0.2 s before b appears.
    tick(12);
    ASSERT_EQ(bombsOnStage().size(), 2u);

    log.clear();
    std::vector<dzBombTwo*> first = bombsOnStage();
    // A defusal deactivates the bomb and counts it; no event comes until the round's last bomb is
    // defused.
    manager->pickupCollected(first[0], player);
    EXPECT_FALSE(first[0]->active);
    EXPECT_EQ(counterText(), "1/3");
    EXPECT_TRUE(logged("event:").empty());
    // Defusing the last bomb of a round that is not the final one dismisses the cards, starts a
    // trap round, removes the defused bombs and ends roundActive.
    manager->pickupCollected(first[1], player);
    EXPECT_EQ(counterText(), "2/3");
    EXPECT_EQ(logged("event:"),
        (std::vector<std::string> { "event:event_dimiss_all_cards", "event:event_new_round" }));
    EXPECT_EQ(dismissData, std::vector<void*> { static_cast<dzGmBaseManager*>(manager) })
        << "the carts are dismissed with the manager as user data";
    EXPECT_TRUE(first[0]->removed && first[1]->removed) << "the defused bombs go";
    EXPECT_FALSE(manager->roundActive);
    EXPECT_TRUE(modeDelegate.finishes.empty());

    // Between rounds nothing can be touched, and c comes 2.0 s later.
    tick(115);
    EXPECT_TRUE(bombs().empty());
    ASSERT_TRUE(tickUntilActive());
    ASSERT_EQ(bombs().size(), 1u);
    tick(1);
    dzBombTwo* last = bombsOnStage().at(0);
    // The dial shows the share of the 5 s duration already run by the round clock.
    EXPECT_NEAR(dial(last), 100.0f - 100.0f * manager->roundClock / 5.0f, 0.01f);
    log.clear();
    // The final round's last defusal wins, sends no events, leaves its bombs in place, and later
    // ticks report nothing more.
    manager->pickupCollected(last, player);
    EXPECT_EQ(counterText(), "3/3");
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(logged("event:").empty()) << "the last round dismisses no carts";
    EXPECT_FALSE(last->removed) << "the last round's bombs stay";
    tick(600);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
}

TEST_F(BombsChallengeTest, TouchesOfDefusedBombsOrBetweenRoundsChangeNothing)
{
    ASSERT_TRUE(setUpManager(twoRounds()));
    manager->start();
    tick(140);
    std::vector<dzBombTwo*> placed = bombsOnStage();
    ASSERT_EQ(placed.size(), 2u);
    manager->pickupCollected(placed[0], player);
    // A second touch of an already defused bomb is not counted.
    manager->pickupCollected(placed[0], player);
    EXPECT_EQ(manager->bombsDefused, 1);
    EXPECT_EQ(counterText(), "1/3");
    EXPECT_TRUE(logged("event:event_new_round").empty());

    // Between rounds a bomb still active changes nothing.
    manager->roundActive = false;
    manager->pickupCollected(placed[1], player);
    EXPECT_TRUE(placed[1]->active);
    EXPECT_EQ(manager->bombsDefused, 1);
}

TEST_F(BombsChallengeTest, TheRoundClockRunsFromTheQueueingAndLosesOnceItIsNotBelowTheDuration)
{
    ASSERT_TRUE(setUpManager(twoRounds()));
    roundScene->state = kDzSceneStatePlaying;
    manager->start();
    ASSERT_TRUE(tickUntilActive());
    // Both dials run with the one clock, b's while it still waits to appear.
    const float afterOne = manager->roundClock;
    EXPECT_FLOAT_EQ(afterOne, tvtest::kArenaStep);
    ASSERT_EQ(entityWorld->pickupsController.pendingSpawns.size(), 1u);
    for (dzBombTwo* bomb : bombs()) {
        EXPECT_NEAR(dial(bomb), 100.0f - 100.0f * afterOne / 10.0f, 0.01f);
        EXPECT_LT(dial(bomb), 100.0f);
    }
    // Even in the playing state this manager adds nothing to elapsed.
    EXPECT_EQ(manager->elapsed, 0.0f) << "play time is not counted";

    // Half a step under 10 s: the next tick still sees the clock below the duration and does not
    // lose. The tick after finds it no longer below and loses.
    manager->roundClock = 10.0f - tvtest::kArenaStep / 2.0f;
    tick(1);
    EXPECT_TRUE(modeDelegate.finishes.empty()) << "still below the duration";
    const float dialBefore = dial(bombs().front());
    log.clear();
    tick(1);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
    EXPECT_EQ(logged("sound:"),
        (std::vector<std::string> {
            "sound:event:/Other/Bombs/BombExplode", "sound:event:/Campaign/campaignLost" }));
    EXPECT_TRUE(manager->liveBombs.empty());
    // The losing step clears liveBombs, plays one explosion and then the lost sound, and leaves
    // the dials where they were. Later ticks report no second loss and play no second explosion.
    EXPECT_EQ(dial(bombs().front()), dialBefore) << "the losing step moves no dial";
    tick(60);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
    EXPECT_EQ(logged("sound:event:/Other/Bombs/BombExplode").size(), 1u);
}

TEST_F(BombsChallengeTest, ABombThatFallsOutOfTheArenaIsForgotten)
{
    ASSERT_TRUE(setUpManager(twoRounds()));
    manager->start();
    tick(140);
    ASSERT_EQ(manager->liveBombs.size(), 2u);
    dzBombTwo* lost = manager->liveBombs[0];
    // A bomb that falls out is dropped from liveBombs within two ticks; the clock keeps running
    // the remaining bomb's dial.
    lost->fellOutOfArena();
    tick(2);
    EXPECT_EQ(manager->liveBombs.size(), 1u);
    EXPECT_NE(manager->liveBombs[0], lost);
    // The clock goes on over the bomb that is left.
    tick(30);
    EXPECT_LT(dial(manager->liveBombs[0]), 100.0f);
}

} // namespace
