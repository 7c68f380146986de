#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Types.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/arena/grid/dzGrid.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/game/arena/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvtest {

// Height of a standing player's body centre on the floor row (top face 32).
constexpr float kStandingY = 32.0f + 17.5f;

struct PlayedAnimation {
    engine::Sprite* sprite;
    std::string name;
    bool forever;
    int tag;
    bool removeWhenDone;
    float delayPerFrame;
};

// Rounds on a generated level: a platform grid with a solid floor row,
// gravity 45 per step, the physics step then the entity world's update, as
// the game scene runs them. Sounds ("path"; handles count from 1), cues and
// stops ("handle keyOff", "handle stop"), animations, achievements and the
// scene's shakes and flashes ("shake 1 2", "vshake 0.6 20", "flash 0.001 white")
// are recorded instead of played.
class PlayerRoundTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        grid = std::make_unique<dzGrid>();
        grid->layer = layer;
        grid->entityWorld = entityWorld.get();
        tvtest::initArenaGrid(*grid);
        std::vector<int32_t> cells = tvtest::levelCells({});
        tvtest::fillRow(cells, 0, 3);
        grid->setCells(cells.data());
        world.grid = grid.get();
        world.gravity = 45.0f;

        dzArenaServices& services = dzArenaServices::get();
        services.playAnimation = [this](engine::Sprite* sprite, const std::string& name, bool forever,
                                     int tag, bool removeWhenDone, float delay) {
            played.push_back({ sprite, name, forever, tag, removeWhenDone, delay });
            return true;
        };
        services.playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return static_cast<int32_t>(sounds.size());
        };
        services.triggerCue = [this](int32_t handle, const std::string& cue) {
            cues.push_back(std::to_string(handle) + " " + cue);
        };
        services.stopEvent = [this](int32_t handle) { cues.push_back(std::to_string(handle) + " stop"); };
        services.unlockAchievement = [this](int index) { achievements.push_back(index); };
        entityWorld->startShake = [this](float duration, int32_t amplitude) {
            effects.push_back("shake " + number(duration) + " " + std::to_string(amplitude));
        };
        entityWorld->startVerticalShake = [this](float duration, int32_t amplitude) {
            effects.push_back("vshake " + number(duration) + " " + std::to_string(amplitude));
        };
        entityWorld->flashScreen = [this](float duration, const engine::Color3B& colour) {
            const bool white = colour.r == 255 && colour.g == 255 && colour.b == 255;
            effects.push_back("flash " + number(duration) + (white ? " white" : " coloured"));
        };
    }

    void TearDown() override
    {
        world.grid = nullptr;
        ArenaTest::TearDown();
        grid.reset();
    }

    static std::string number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
    static engine::EventDispatcher* dispatcher()
    {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // Runs the director's scheduler (timers and actions) for the time, in
    // steps of 1/60 s, without stepping the round.
    static void advance(float seconds)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            scheduler->update(tvtest::kArenaStep);
        }
    }
    // Sends the card manager's activation event for a card of the type with
    // the parameters (one level) and duration (-1: no limit).
    void activateCard(kDzCardType type, const dzParameterLists& parameters = {}, float duration = -1.0f)
    {
        definition.type = type;
        definition.levels = 1;
        definition.parameters = parameters;
        dzCardActivation activation;
        activation.definition = &definition;
        activation.duration = duration;
        dispatcher()->dispatchCustomEvent("cardmanager_card_activated", &activation);
    }
    void deactivateCard()
    {
        dzCardActivation activation;
        activation.definition = &definition;
        dispatcher()->dispatchCustomEvent("cardmanager_card_deactivated", &activation);
    }
    int countSounds(const std::string& path) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
    }

    void roundStep()
    {
        world.step(tvtest::kArenaStep);
        step();
    }
    void roundSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            roundStep();
        }
    }
    // A jump press as the controls give it: pending and held, and a press
    // ends a jetpack burst.
    static void press(gbxPlayer* player)
    {
        player->jumpPressed = true;
        player->jumpHeld = true;
        player->jetpackActive = false;
    }
    int countPlayed(const std::string& name) const
    {
        return static_cast<int>(std::count_if(
            played.begin(), played.end(), [&](const PlayedAnimation& p) { return p.name == name; }));
    }
    gbxPlayer* standingPlayer(float x)
    {
        gbxPlayer* player = addPlayer(0, x, kStandingY);
        roundSteps(3);
        EXPECT_TRUE(player->body->onGround);
        played.clear();
        return player;
    }

    std::unique_ptr<dzGrid> grid;
    dzCardDefinition definition;
    std::vector<PlayedAnimation> played;
    std::vector<std::string> sounds;
    std::vector<std::string> cues;
    std::vector<std::string> effects;
    std::vector<int> achievements;
};

} // namespace tvtest
