#pragma once

#include "game/app/dzGameSetup.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "tests/game/modes/ArcadeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace tvtest {

// A campaign challenge of the kind Manager in the mode-manager round, as the
// scene sets it up (challenge challengeNum of arena 0), with the dismissals
// and grid flashes in the log beside the new rounds.
template <typename Manager, int challengeNum = 1> class ChallengeTest : public BarrelModeTest {
protected:
    void SetUp() override
    {
        BarrelModeTest::SetUp();
        // Bottles and bombs fall as in a round.
        world.gravity = 45.0f;
        listen("event_dimiss_all_cards");
        listen("event_flash_grid_lights");
        currentGameSetup.params["challengeId"] = engine::Value(challengeNum);
        currentGameSetup.params["challengeNum"] = engine::Value(challengeNum);
    }

    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        currentGameSetup = dzGameSetup();
        BarrelModeTest::TearDown();
    }

    // A new manager on the configuration text (scrambled as the game ships
    // it; none written when empty); false when its set-up refuses it.
    bool setUpManager(const std::string& configJson, const std::string& file = "challenge_test.dat")
    {
        delete manager;
        if (!configJson.empty()) {
            folder.write(file, scrambleWithDataKey(configJson));
        }
        manager = new Manager();
        manager->scene = roundScene;
        const bool ok = manager->setupFromFile(&world, entityWorld.get(), &players, file);
        manager->delegate = &modeDelegate;
        manager->railManager = &rails;
        return ok;
    }

    // Set-up refuses the configuration with a log line naming the file.
    void expectRefused(const std::string& configJson, const std::string& file)
    {
        LogCapture captured;
        EXPECT_FALSE(setUpManager(configJson, file)) << configJson;
        EXPECT_NE(captured.text().find(file), std::string::npos) << captured.text();
    }

    // The plain init of a kind set up only through its own set-up: refused, nothing stored.
    void expectPlainInitRefused()
    {
        Manager bare;
        EXPECT_FALSE(bare.init(&world, entityWorld.get(), &players));
        EXPECT_EQ(bare.physicsWorld, nullptr);
        EXPECT_FALSE(bare.initialised);
    }

    // Fixed steps as the scene runs them: the frame's timers and actions, the
    // manager while it runs, the bodies, then the entities.
    void tick(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            frame();
            if (manager->running) {
                manager->update(kArenaStep);
            }
            world.step(kArenaStep);
            step();
        }
    }

    std::string counterText(const dzHUDCounter* counter) const { return counter ? counter->text : "none"; }

    Manager* manager = nullptr;
};

} // namespace tvtest
