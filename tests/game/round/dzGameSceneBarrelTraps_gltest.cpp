/*
 * Plays two rounds with barrel traps. The first is an arcade round on a fixture progression, with
 * seed 5 and the manipulator's hide and reposition events watched: it checks the manipulator and
 * beehive, then a bird cage whose pigeon carries off a barrel, then a sand worm whose sweep ends
 * the round. The second is the first barrels challenge with a manipulator sent in, following it
 * through its phases. The fixture's helpers count recorded events and sound plays over the run so
 * far and find the first barrel still standing; while waiting, the player is parked aside each
 * frame.
 */
#include "game/round/dzGameScene.h"

#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzGmBarrelsManager.h"
#include "game/traps/bees/dzTrapCarrierBeehive.h"
#include "game/traps/bees/dzTrapPojectileBees.h"
#include "game/traps/birds/dzTrapPojectileBird.h"
#include "game/traps/manipulator/dzTrapCarrierCoinManipulator.h"
#include "game/traps/sandworm/dzTrapCarrierDragon.h"
#include "tests/game/round/ChallengeRoundSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Both are added to the runner's watched events before start, and countEvents matches on them.
constexpr const char* kHide = "event_cart_barrelmanipulator_hide_barrel";
constexpr const char* kReposition = "event_cart_barrelmanipulator_reposition_barrel";

class BarrelTrapsRoundTest : public tvtest::ChallengeRoundTest {
protected:
    int countEvents(const char* name) const
    {
        const auto& events = runner->record().events;
        return static_cast<int>(std::count_if(events.begin(), events.end(),
            [name](const tvtest::RecordedEvent& event) { return event.name == name; }));
    }

    int countPlays(const char* path) const
    {
        const auto& sounds = runner->record().sounds;
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [path](const tvtest::RecordedSound& s) {
                return s.call.kind == dzAudioCall::Kind::Play && s.call.name == path;
            }));
    }

    static dzBarrel* standingBarrel(dzGameScene* scene)
    {
        for (dzPickup* pickup : scene->entityWorld.pickupsController.getBarrels()) {
            auto* barrel = static_cast<dzBarrel*>(pickup);
            // A barrel counts only if it has not exploded, been removed or been taken by a bird;
            // the first such barrel in the controller's order is returned.
            if (!barrel->exploded && !barrel->removed && !barrel->bird) {
                return barrel;
            }
        }
        return nullptr;
    }
};

// An arcade round whose first trap round brings the barrel manipulator and
// the beehive; then the bird cage is sent in, and last the sand worm, whose
// sweep kills the player.
TEST_F(BarrelTrapsRoundTest, AnArcadeRoundWithTheManipulatorBeesBirdsAndTheWorm)
{
    dzGameModeTable::reset();
    dzCardCatalogue::getInstance()->loadStates();
    dzGameSetup setup;
    setup.set(0, kDzGameModeArcade, kDzGameSubModeBalloons, "TEST_ROUND", "balancing/TVL_level_1.dat",
        std::string(TV_ROUND_FIXTURES_DIR) + "TVL_progression_barreltraps.dat",
        "balancing/TVL_config_coin_6.dat");
    // The runner is built by hand so the setup, seed, resources and watched events are all set
    // before start().
    runner = std::make_unique<tvtest::RoundRunner>([] { return dzGameScene::createScene(true); });
    runner->setup = setup;
    runner->seed = 5;
    runner->resourcesDir = TOVSHOLT_RESOURCES_DIR;
    runner->watchedEvents.push_back(kHide);
    runner->watchedEvents.push_back(kReposition);
    ASSERT_TRUE(runner->start());
    dzGameScene* scene = roundOnStage();
    auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
    ASSERT_NE(arcade, nullptr);
    dzEntityWorld& world = scene->entityWorld;

    // Grabbing the first standing barrel starts the round's first trap round.
    ASSERT_TRUE(runner->runUntil([&] { return standingBarrel(scene) != nullptr; }, 120));
    runner->placePlayer(0, standingBarrel(scene)->getPosition());
    ASSERT_TRUE(runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60));
    // The player waits in the top left corner, away from the swarm's loop
    // and the pigeon's way.
    const engine::Vec2 aside(40.0f, 560.0f);
    // Parks the player before each check, so every wait keeps the player out of the traps' reach.
    const auto waitAside = [&](const std::function<bool()>& done, int64_t frameLimit) {
        return runner->runUntil(
            [&] {
                runner->placePlayer(0, aside);
                return done();
            },
            frameLimit);
    };

    // The hive lets its one swarm out; the manipulator hides the barrels,
    // then has them put elsewhere.
    ASSERT_NE(firstTrap<dzTrapCarrierCoinManipulator>(world), nullptr);
    ASSERT_NE(firstTrap<dzTrapCarrierBeehive>(world), nullptr);
    // Up to 900 frames for one reposition; by then there must have been exactly one hide and one
    // manipulate sound.
    ASSERT_TRUE(waitAside([&] { return countEvents(kReposition) == 1; }, 900));
    EXPECT_EQ(countEvents(kHide), 1);
    EXPECT_EQ(countPlays("event:/Traps/barrelManipulator/manipulate"), 1);
    dzTrapPojectileBees* swarm = firstTrap<dzTrapPojectileBees>(world);
    ASSERT_NE(swarm, nullptr);
    EXPECT_EQ(swarm->swarmIndex, 0) << "level 0 releases the first swarm only";
    EXPECT_EQ(countPlays("event:/Traps/beeHive/swarm"), 1);
    EXPECT_EQ(scene->getState(), kDzSceneStatePlaying);

    // The round's traps leave; the bird cage sends a pigeon, which takes the
    // barrel off its cell.
    send("event_dimiss_all_cards");
    ASSERT_TRUE(waitAside([&] { return world.trapsController.liveObjects.empty(); }, 120));
    runner->spawnTrap(true, kDzTrapTypeBirds, 0);
    dzTrapPojectileBird* pigeon = nullptr;
    ASSERT_TRUE(waitAside(
        [&] {
            pigeon = firstTrap<dzTrapPojectileBird>(world);
            // Waits for the pigeon to carry a barrel.
            return pigeon && pigeon->carrying == 1;
        },
        900));
    ASSERT_NE(pigeon->carriedBarrel, nullptr);
    // A carried barrel has no cell (-1) and points back at its bird, so the arcade manager holds
    // no occupied cells.
    EXPECT_EQ(pigeon->carriedBarrel->cell, -1);
    EXPECT_EQ(pigeon->carriedBarrel->bird, pigeon);
    EXPECT_TRUE(arcade->occupiedCells.empty()) << "the carried barrel's cell is free";
    EXPECT_EQ(countPlays("event:/Traps/birds/launch"), 1);
    EXPECT_EQ(countPlays("event:/Traps/birds/pickup"), 1);

    // The worm comes in; standing on its head during the sweep kills, with
    // the arena root 89 points into the window.
    send("event_dimiss_all_cards");
    ASSERT_TRUE(waitAside([&] { return world.trapsController.liveObjects.empty(); }, 120));
    runner->spawnTrap(true, kDzTrapTypeSandWorm, 0);
    gbxPlayer* player = scene->players.front();
    ASSERT_TRUE(runner->runUntil(
        [&] {
            auto* worm = firstTrap<dzTrapCarrierDragon>(world);
            // The player is put on the worm's first segment only while it attacks with a sweep
            // angle past 20; before that it waits aside. The wait ends at game over, within 600
            // frames.
            if (worm && worm->phase == kDzCarrierAttack && worm->sweepAngle > 20.0f) {
                runner->placePlayer(0, worm->segmentPosition(0));
            } else {
                runner->placePlayer(0, aside);
            }
            return scene->getState() == kDzSceneStateGameOver;
        },
        600));
    EXPECT_EQ(player->lastDeathCause, kDzTrapTypeSandWorm);
    EXPECT_EQ(countPlays("event:/Traps/dragon/launch"), 1);
}

// The first barrels challenge with a barrel manipulator sent in: the barrel
// hides, comes back on another cell, and a grab sends the carrier to idle.
TEST_F(BarrelTrapsRoundTest, TheBarrelsChallengeWithTheManipulator)
{
    dzGameScene* scene = startChallenge(0, 1);
    ASSERT_NE(scene, nullptr);
    auto* challenge = managerOf<dzGmBarrelsManager>(scene);
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(runner->runUntil([&] { return standingBarrel(scene) != nullptr; }, 60));
    runner->spawnTrap(false, kDzTrapTypeBarrelManipulator, 0);
    // One frame lets the manipulator appear among the traps.
    runner->runFrames(1);
    auto* manipulator = firstTrap<dzTrapCarrierCoinManipulator>(scene->entityWorld);
    ASSERT_NE(manipulator, nullptr);

    dzBarrel* barrel = standingBarrel(scene);
    ASSERT_NE(barrel, nullptr);
    // The barrel's cell before the manipulation, compared after it returns.
    const int before = barrel->cell;
    ASSERT_TRUE(runner->runUntil([&] { return manipulator->phase == kDzCarrierWarning; }, 600));
    // During the warning the barrel carries a clock.
    EXPECT_NE(barrel->getClock(), nullptr);
    ASSERT_TRUE(runner->runUntil([&] { return manipulator->phase == kDzCarrierAttack; }, 600));
    // The barrel is hidden while the manipulator attacks, visible again on a different cell once
    // it recovers, and that new cell is the only occupied one.
    EXPECT_FALSE(barrel->isVisible()) << "hidden through the attack";
    ASSERT_TRUE(runner->runUntil([&] { return manipulator->phase == kDzCarrierRecover; }, 600));
    EXPECT_TRUE(barrel->isVisible());
    EXPECT_NE(barrel->cell, before);
    EXPECT_EQ(challenge->occupiedCells, (std::set<int> { barrel->cell }));

    // Grabbing the barrel during the next warning sends the manipulator back to idle.
    ASSERT_TRUE(runner->runUntil([&] { return manipulator->phase == kDzCarrierWarning; }, 900));
    runner->placePlayer(0, barrel->getPosition());
    ASSERT_TRUE(runner->runUntil([&] { return challenge->barrelsGrabbed == 1; }, 60));
    EXPECT_EQ(manipulator->phase, kDzCarrierIdle) << "a grab sends it back to idle";
}

} // namespace
