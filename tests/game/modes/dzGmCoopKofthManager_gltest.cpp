/*
 * Drives the co-op button mode through the shared mode test harness: two players, a configuration
 * written to a file and a stepped world, with each player owning one button. The helpers find a
 * player's button by its buttonType, put players on or off their buttons for a number of steps,
 * and advance the manager and the world together. That lets the tests watch the shared fill clock,
 * the static score, the spawned buttons and the finishes reported to the delegate. The static
 * score is set to 7 before setup, so the first test can see setup zero it.
 */
#include "game/modes/dzGmCoopKofthManager.h"

#include "engine/scenegraph/ProgressTimer.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzButton.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Vec2;

// The one-second fill is what the step counts in the fill tests are measured against; the other
// values are checked on the players after setup.
const char* const kCoopConfig = R"({
    "buttonFillDuration": 1.0, "respawnProtectionDuration": 3.0, "respawnDuration": 4.0,
    "playerCollision": false, "playerStun": true
})";

// A co-op manager on the mode test's world with both players, started: each
// has his button. Flashes and new rounds are logged.
class CoopTest : public tvtest::ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        listen("event_flash_grid_lights");
        listen("event_new_round");
        addPlayer(0, 480, 49.5f);
        addPlayer(1, 100, 49.5f);
        // A nonzero score before setup, so a test can see setup reset it.
        dzGmCoopKofthManager::score = 7;
        manager = new dzGmCoopKofthManager();
        manager->scene = roundScene;
        ASSERT_TRUE(manager->setupFromFile(
            &world, entityWorld.get(), &players, writeConfig("coop_test.dat", kCoopConfig)));
        manager->delegate = &modeDelegate;
        // The rails are given after setup; start() is expected to start them.
        manager->railManager = &rails;
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        ModeTest::TearDown();
    }

    void gameStep()
    {
        // The manager updates before the world steps, as in a game frame.
        manager->update(tvtest::kArenaStep);
        step();
    }

    // The standing button of the player (waiting ones appear first).
    dzButton* buttonOf(int32_t index)
    {
        // Pending spawns are made first, so a button still waiting to appear is found too.
        spawnPending();
        for (dzPickup* pickup : pickupsOfType(kDzPickupButton)) {
            auto* button = static_cast<dzButton*>(pickup);
            // A button's buttonType is the index of the player who owns it.
            if (button->buttonType == index) {
                return button;
            }
        }
        ADD_FAILURE() << "player " << index << " has no button";
        return nullptr;
    }

    // For the steps, each listed player stands on his own button and the
    // other stays away.
    void hold(std::set<int32_t> holders, int steps)
    {
        dzButton* buttons[] = { buttonOf(0), buttonOf(1) };
        for (int i = 0; i < steps; ++i) {
            for (int32_t index : { 0, 1 }) {
                // Player 0 waits at (200, 500) and player 1 at (700, 500), so a player who is not
                // holding is off both buttons.
                const Vec2 away(200.0f + 500.0f * index, 500.0f);
                players[static_cast<size_t>(index)]->setPosition(
                    holders.count(index) != 0 ? buttons[index]->getPosition() : away);
            }
            gameStep();
        }
    }

    dzGmCoopKofthManager* manager = nullptr;
};

TEST_F(CoopTest, SetUpZeroesTheScoreAndStartGivesEachPlayerHisOwnButtonAwayFromHim)
{
    EXPECT_EQ(dzGmCoopKofthManager::score, 0);
    ASSERT_NE(manager->scoreCounter, nullptr);
    EXPECT_EQ(manager->scoreCounter->text, "0");
    EXPECT_EQ(manager->scoreCounter->getParent(), roundScene);
    EXPECT_TRUE(manager->scoreCounter->getPosition().equals(Vec2(135, 598)));
    EXPECT_TRUE(players[0]->getPosition().equals(Vec2(833, 441)));
    EXPECT_TRUE(players[1]->getPosition().equals(Vec2(129, 441)));
    for (const gbxPlayer* player : players) {
        EXPECT_FLOAT_EQ(player->respawnDelay, 4.0f);
        EXPECT_FALSE(player->playerCollision);
        EXPECT_TRUE(player->playerStun);
        EXPECT_FLOAT_EQ(player->livesLeft, -1.0f);
    }
    EXPECT_TRUE(entityWorld->getCages().empty());

    manager->start();
    EXPECT_TRUE(rails.isStarted());
    std::set<int> cells;
    for (int32_t index : { 0, 1 }) {
        dzButton* button = buttonOf(index);
        ASSERT_NE(button, nullptr);
        cells.insert(button->cell);
        EXPECT_GE(
            grid.getCellCenter(button->cell).getDistance(players[static_cast<size_t>(index)]->getPosition()),
            250.0f);
        EXPECT_TRUE(button->getPosition().equals(manager->getCellPosition(button->cell, Vec2(0, 1))));
        EXPECT_EQ(button->delegate, manager);
    }
    // The manager's set of occupied cells must be exactly the two button cells.
    EXPECT_EQ(manager->occupiedCells, cells);
    EXPECT_EQ(logged("sound:event:/Other/barrel/spawn").size(), 2u);
}

TEST_F(CoopTest, OnlyBothHoldingFillsTheClockAndPartialHoldsAddUp)
{
    manager->start();
    // Ninety steps with one player alone must not move the clock at all.
    hold({ 0 }, 90);
    EXPECT_EQ(manager->fillClock, 0.0f) << "one player alone";
    hold({ 0, 1 }, 25);
    const float partial = manager->fillClock;
    EXPECT_GT(partial, 0.3f);
    // The button clock shows the fill as a percentage, e.g. a fillClock of 0.4 shows 40.
    EXPECT_FLOAT_EQ(buttonOf(1)->clock()->fill->getPercentage(), partial * 100.0f);
    hold({ 1 }, 30);
    // The tolerance allows about two and a half steps at 60 per second.
    EXPECT_NEAR(manager->fillClock, partial, 2.5f / 60.0f) << "kept while one steps off";
    dzButton* first[] = { buttonOf(0), buttonOf(1) };
    for (dzButton* button : first) {
        // Retained so the pointers stay valid after scoring removes the buttons, letting the test
        // read removed; released below.
        button->retain();
    }
    int steps = 0;
    while (dzGmCoopKofthManager::score == 0 && steps < 120) {
        hold({ 0, 1 }, 1);
        ++steps;
    }
    // Because the partial fill was kept, fewer steps than a full second are needed.
    EXPECT_LT(steps, 60) << "only the rest of the fill";
    EXPECT_EQ(manager->scoreCounter->text, "1");
    EXPECT_EQ(manager->fillClock, 0.0f);
    for (dzButton* button : first) {
        EXPECT_TRUE(button->removed);
        button->release();
    }
    EXPECT_EQ(logged("event:"),
        (std::vector<std::string> { "event:event_flash_grid_lights", "event:event_flash_grid_lights" }));
    // Scoring queues two new buttons, the first with a half-second delay.
    const auto& pending = entityWorld->pickupsController.pendingSpawns;
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FLOAT_EQ(pending[0].delay, 0.5f);

    steps = 0;
    // The second point is expected to send one new-round event.
    while (dzGmCoopKofthManager::score == 1 && steps < 120) {
        hold({ 0, 1 }, 1);
        ++steps;
    }
    EXPECT_EQ(logged("event:event_new_round"), std::vector<std::string> { "event:event_new_round" })
        << "the trap rounds move on with the second point";
}

TEST_F(CoopTest, AConfigurationWithoutAFillDurationScoresNothingUntilBothHold)
{
    delete manager;
    // A manager built from an empty configuration replaces the fixture's one.
    manager = new dzGmCoopKofthManager();
    manager->scene = roundScene;
    ASSERT_TRUE(manager->setupFromFile(&world, entityWorld.get(), &players, writeConfig("coop_empty.dat", "{}")));
    manager->delegate = &modeDelegate;
    manager->start();
    hold({ 0 }, 30);
    EXPECT_EQ(dzGmCoopKofthManager::score, 0);
    // Without a fill duration, a point comes within three steps of both holding.
    hold({ 0, 1 }, 3);
    EXPECT_EQ(dzGmCoopKofthManager::score, 1) << "a point as soon as both hold";
}

TEST_F(CoopTest, ALostButtonComesBackAtOnceForItsOwner)
{
    manager->start();
    dzButton* lost = buttonOf(1);
    // The owner's button must be replaced straight away, keeping two buttons in play.
    lost->fellOutOfArena();
    dzButton* replacement = buttonOf(1);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, lost);
    EXPECT_EQ(pickupsOfType(kDzPickupButton).size(), 2u);
}

TEST_F(CoopTest, TheRoundEndsOnlyWhileBothPlayersAreDead)
{
    manager->start();
    players[0]->kill(kDzTrapTypeBoulder, nullptr);
    gameStep();
    EXPECT_TRUE(modeDelegate.finishes.empty()) << "one player waits to respawn";
    players[0]->respawn();
    players[1]->kill(kDzTrapTypeBoulder, nullptr);
    gameStep();
    EXPECT_TRUE(modeDelegate.finishes.empty()) << "the first came back before the second died";
    // Protection is ended first so the next kill takes effect.
    players[0]->endProtection();
    players[0]->kill(kDzTrapTypeBoulder, nullptr);
    gameStep();
    gameStep();
    // Two steps with both dead give two winning finishes, one for each step.
    EXPECT_EQ(modeDelegate.finishes, (std::vector<bool> { true, true })) << "on every step the end holds";
}

TEST_F(CoopTest, StopKillsEveryoneForGood)
{
    manager->start();
    step();
    manager->stop();
    EXPECT_FALSE(manager->running);
    for (const gbxPlayer* player : players) {
        EXPECT_TRUE(player->removed);
        EXPECT_TRUE(player->respawnBlocked);
    }
    for (dzPickup* pickup : entityWorld->pickupsController.pickups) {
        EXPECT_TRUE(pickup->removed);
    }
}

} // namespace
