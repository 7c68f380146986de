/*
 * Tests the versus-bombs mode on a manager that is set up and started with two players. Setup
 * copies the config's bomb, collision and protection settings onto each player, gives each three
 * lives and starts the traps, but it does not apply the config's respawn duration. The die helper
 * kills a player, then runs frames and one manager update. A player's third death is final, and
 * the update after it reports the match to the delegate once and records the survivor in the
 * shared win counts.
 */
#include "game/modes/dzGmVersusBombsManager.h"

#include "game/modes/dzGmVersusButtonsManager.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using engine::Vec2;

const char* const kBombsConfig = R"({
    "respawnProtectionDuration": 0.5, "bombDropInterval": 2.0, "bombExplodeTimer": 3.0,
    "playerCollision": true, "playerStun": true, "respawnDuration": 9
})";

// A versus-bombs manager on the mode test's world with both players, started.
class VersusBombsTest : public tvtest::ModeTest {
protected:
    void SetUp() override
    {
        ModeTest::SetUp();
        addPlayer(0, 480, 49.5f);
        addPlayer(1, 100, 49.5f);
        // The count is planted before setup so the first test can show that setup clears the
        // shared counts.
        dzGmVersusButtonsManager::getPlayerWins(0) = 2;
        manager = new dzGmVersusBombsManager();
        manager->scene = roundScene;
        ASSERT_TRUE(manager->setupFromFile(
            &world, entityWorld.get(), &players, writeConfig("bombs_test.dat", kBombsConfig)));
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
        manager->start();
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        ModeTest::TearDown();
    }

    // The player dies, and respawns after its delay when lives allow.
    void die(int32_t index)
    {
        gbxPlayer* player = players[static_cast<size_t>(index)];
        // Protection is cleared so the kill takes effect right after a respawn; the 40 frames let
        // the respawn delay run out before the manager checks lives.
        player->isProtected = false;
        player->kill(kDzTrapTypeBoulder, nullptr);
        for (int i = 0; i < 40; ++i) {
            frame();
        }
        manager->update(tvtest::kArenaStep);
    }

    dzGmVersusBombsManager* manager = nullptr;
};

TEST_F(VersusBombsTest, PlayersDropBombsWithThreeLivesAndTheSettingsAndTheTrapsStart)
{
    EXPECT_TRUE(dzGmVersusButtonsManager::playerWins.empty()) << "no counts left from another match";
    EXPECT_TRUE(players[0]->getPosition().equals(Vec2(480, 49.5f))) << "the players keep their places";
    for (const gbxPlayer* player : players) {
        EXPECT_TRUE(player->dropsBombs);
        EXPECT_FLOAT_EQ(player->bombInterval, 2.0f);
        EXPECT_FLOAT_EQ(player->bombExplodeTimer, 3.0f);
        EXPECT_FLOAT_EQ(player->respawnProtection, 0.5f);
        EXPECT_FLOAT_EQ(player->respawnDelay, 5.0f) << "the respawn delay is not the mode's";
        EXPECT_TRUE(player->playerCollision);
        EXPECT_TRUE(player->playerStun);
        EXPECT_FLOAT_EQ(player->maxLives, 3.0f);
        EXPECT_FLOAT_EQ(player->livesLeft, 3.0f);
    }
    EXPECT_TRUE(rails.isStarted());
    roundScene->state = kDzSceneStatePlaying;
    manager->update(tvtest::kArenaStep);
    EXPECT_EQ(manager->elapsed, 0.0f);
    EXPECT_TRUE(modeDelegate.finishes.empty());
}

TEST_F(VersusBombsTest, TheThirdDeathIsFinalAndTheLastPlayerStandingWins)
{
    for (gbxPlayer* player : players) {
        // A short delay, so that each die() call's frames cover the respawn.
        player->respawnDelay = 0.5f;
    }
    die(1);
    die(1);
    EXPECT_FALSE(players[1]->removed) << "back after the second death";
    EXPECT_TRUE(modeDelegate.finishes.empty());
    die(0);
    // Player two's third death comes while player one has lost one life, so player one gets the
    // single recorded win.
    die(1);
    EXPECT_TRUE(players[1]->removed) << "the third death is final";
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(manager->ended);
    EXPECT_EQ(dzGmVersusButtonsManager::playerWins, (std::map<int32_t, int32_t> { { 0, 1 } }));
    manager->update(tvtest::kArenaStep);
    EXPECT_EQ(modeDelegate.finishes.size(), 1u) << "reported once";
}

TEST_F(VersusBombsTest, WhenBothGoDownTogetherNobodyWins)
{
    for (gbxPlayer* player : players) {
        // With one life each, both final deaths land before the same update: the match finishes
        // but records no winner.
        player->livesLeft = 1.0f;
        player->kill(kDzTrapTypeBoulder, nullptr);
    }
    manager->update(tvtest::kArenaStep);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(dzGmVersusButtonsManager::playerWins.empty());
}

} // namespace
