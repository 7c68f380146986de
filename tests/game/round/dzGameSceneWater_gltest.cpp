/*
 * Plays one seeded arcade round whose progression floods the arena, and checks what the flood
 * does. The player floats, a water cannon's drops are gone before they sink into the water, and
 * dismissing the cards drains the arena. A player held under a second flood drowns after about
 * seven seconds, and the same seed replays to an equal record. WaterRoundTest::play drives a
 * RoundRunner through the round with runUntil conditions and fills a Run with what it saw. The
 * test checks those values, counts the filler-removal events and sounds in the record, then calls
 * play again and compares the two records.
 */
#include "game/round/dzGameScene.h"

#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"
#include "game/traps/water/dzTrapCarrierWaterFiller.h"
#include "game/traps/water/dzWaterSurface.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/NodeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Over the lowest platform of the arena, well below the full water level.
const engine::Vec2 kUnderWater(320.0f, 200.0f);

// An arcade round on a progression whose one round floods the arena: the
// first barrel starts the rails, which bring the water filler; a cannon is
// sent in on top while the water is full.
class WaterRoundTest : public tvtest::SceneTest {
protected:
    // Fields are filled in the order the round reaches them; an early return hands back the Run
    // with the later fields still at these defaults.
    struct Run {
        tvtest::RoundRecord record;
        bool playerFloated = false;
        float levelWhenFull = 0.0f;
        // Largest number of drops seen under the drop layer in any single frame, not a running
        // total.
        size_t dropsPoured = 0;
        bool dropLayerShown = false;
        // Starts true and is cleared by any drop seen at or below y 250 in any frame.
        bool dropsStayAboveTheWater = true;
        bool playerLeftTheWater = false;
        // Runner frame numbers at which the round ended and at which the player was first found in
        // water during the second flood; their difference is the air time.
        int frameDrowned = 0;
        int frameSubmerged = 0;
        int deathCause = 0;
        int state = 0;
    };

    Run play()
    {
        Run run;
        // Resetting the mode table and reloading card states lets the game's own arcade manager
        // run, and lets a second play() start from the same tables.
        dzGameModeTable::reset();
        dzCardCatalogue::getInstance()->loadStates();
        dzGameSetup setup;
        setup.set(0, kDzGameModeArcade, kDzGameSubModeBalloons, "TEST_ROUND", "balancing/TVL_level_1.dat",
            std::string(TV_ROUND_FIXTURES_DIR) + "TVL_progression_water.dat",
            "balancing/TVL_config_coin_6.dat");
        runner = std::make_unique<tvtest::RoundRunner>([] { return dzGameScene::createScene(true); });
        runner->setup = setup;
        // A fixed seed makes the round repeat exactly, which the record comparison at the end
        // relies on.
        runner->seed = 3;
        runner->resourcesDir = TOVSHOLT_RESOURCES_DIR;
        // Watching this event lets the test count how often it appears in the record.
        runner->watchedEvents.push_back("event_cart_waterfiller_removed");
        if (!runner->start()) {
            ADD_FAILURE() << "the round cannot start";
            return run;
        }
        dzGameScene* scene = roundOnStage();
        auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
        if (!arcade) {
            ADD_FAILURE() << "no arcade round";
            return run;
        }
        dzEntityWorld& world = scene->entityWorld;
        // Searched again on every call because the filler can appear or go between frames; returns
        // the first live water filler, or null.
        const auto filler = [&]() -> dzTrapCarrierWaterFiller* {
            for (dzTrap* trap : world.trapsController.liveObjects) {
                if (auto* found = dynamic_cast<dzTrapCarrierWaterFiller*>(trap)) {
                    return found;
                }
            }
            return nullptr;
        };
        gbxPlayer* player = scene->players.front();

        // runUntil returns false if the condition is not met within the frame limit, and that ends
        // the run with a failure.
        if (!runner->runUntil([&] { return !world.pickupsController.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return run;
        }
        // The player picks up the barrel by standing on its position.
        runner->placePlayer(0, world.pickupsController.getBarrels().front()->getPosition());
        runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60);
        // The player waits on the lowest platform while the water comes.
        runner->placePlayer(0, kUnderWater);
        // 300 is the full level this progression fills to; the test then expects levelWhenFull to
        // equal it exactly.
        if (!runner->runUntil([&] { return filler() && filler()->surface->water.level >= 300.0f; }, 300)) {
            ADD_FAILURE() << "no flood";
            return run;
        }
        // Read in the frame the water first reaches 300, with the player still at kUnderWater.
        run.playerFloated = player->inWater;
        run.levelWhenFull = filler()->surface->water.level;

        // The cannon comes in while the water is full; the loop then samples 150 frames, 2.5
        // seconds at 60 frames a second.
        runner->spawnTrap(false, kDzTrapTypeWaterCannon, 0);
        engine::Node* drops = world.trapsController.waterDropLayer;
        for (int i = 0; i < 150; ++i) {
            runner->runFrames(1);
            // Only children of the drop layer that are drops count as poured.
            const auto poured = tvtest::childrenOf<dzTrapPojectileWaterDrup>(drops);
            run.dropsPoured = std::max(run.dropsPoured, poured.size());
            run.dropLayerShown = run.dropLayerShown || drops->isVisible();
            for (const dzTrapPojectileWaterDrup* drop : poured) {
                // A drop is gone within two steps of reaching the water.
                run.dropsStayAboveTheWater = run.dropsStayAboveTheWater && drop->getPositionY() > 250.0f;
            }
        }

        // The traps leave; the water goes with its filler.
        send("event_dimiss_all_cards");
        // This wait's result is ignored; playerLeftTheWater is read on its own so the test can
        // check it.
        runner->runUntil([&] { return !filler() && !player->inWater; }, 120);
        run.playerLeftTheWater = !player->inWater;

        // A second flood, and the player stays down until it drowns.
        runner->spawnTrap(true, kDzTrapTypeWaterFiller, 0);
        runner->runUntil(
            [&] {
                // The player is put back at kUnderWater in every polled frame, so floating cannot
                // lift it out of the water.
                runner->placePlayer(0, kUnderWater);
                return player->inWater;
            },
            120);
        // The air count starts in the first frame the player is found in water.
        run.frameSubmerged = static_cast<int>(runner->frame());
        runner->runUntil(
            [&] {
                runner->placePlayer(0, kUnderWater);
                return scene->getState() == kDzSceneStateGameOver;
            },
            600);
        run.frameDrowned = static_cast<int>(runner->frame());
        run.deathCause = player->lastDeathCause;
        run.state = scene->getState();
        // The record is copied out before the runner is reset, so it outlives the round.
        run.record = runner->record();
        // Resetting the runner tears the round down, so a second play() builds a fresh one.
        runner.reset();
        return run;
    }
};

TEST_F(WaterRoundTest, AWaterProgressionFloodsTheArenaDrownsWhoStaysUnderAndReplaysAlike)
{
    const Run run = play();
    EXPECT_TRUE(run.playerFloated);
    // Exact float comparison: the filler must stop at 300, not go past it.
    EXPECT_EQ(run.levelWhenFull, 300.0f);
    EXPECT_GT(run.dropsPoured, 0u);
    EXPECT_TRUE(run.dropLayerShown);
    EXPECT_TRUE(run.dropsStayAboveTheWater) << "the water takes the drops";
    EXPECT_TRUE(run.playerLeftTheWater);
    const auto removed = std::count_if(run.record.events.begin(), run.record.events.end(),
        [](const tvtest::RecordedEvent& event) { return event.name == "event_cart_waterfiller_removed"; });
    // Exactly one removal: the second flood's filler is still there when the game ends.
    EXPECT_EQ(removed, 1);

    EXPECT_EQ(run.state, kDzSceneStateGameOver);
    EXPECT_EQ(run.deathCause, gbxPlayer::kCauseDrowned);
    // Seven seconds of air, give or take the steps of a frame.
    EXPECT_NEAR(run.frameDrowned - run.frameSubmerged, 7 * 60, 3);

    const auto plays = [&](const char* path) {
        return std::count_if(
            run.record.sounds.begin(), run.record.sounds.end(), [path](const tvtest::RecordedSound& s) {
                return s.call.kind == dzAudioCall::Kind::Play && s.call.name == path;
            });
    };
    // Two fills for the two floods, one drain for the dismissal, one stream for the cannon.
    EXPECT_EQ(plays("event:/Traps/waterfiller/fill"), 2);
    EXPECT_EQ(plays("event:/Traps/waterfiller/drain"), 1);
    EXPECT_EQ(plays("event:/Traps/watercannon/stream"), 1);

    ASSERT_FALSE(run.record.stepHashes.empty());
    // play() runs the whole round again from reset tables with the same seed; equal records mean
    // the step hashes, events and sounds all repeat.
    EXPECT_TRUE(run.record == play().record) << "one seed, one flood";
}

} // namespace
