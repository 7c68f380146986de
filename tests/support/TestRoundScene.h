#pragma once

#include "engine/scenegraph/Scene.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"

#include <cstdint>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Node;
} // namespace engine

class dzSpriteEntity;
class gbxPlayer;

namespace tvtest {

// A small round for the round runner while the game's own scene is elsewhere:
// a solid floor row and two platforms, gravity 45 per step, one player per
// currentGameSetup's number of players and a bouncing ball (an extra entity)
// that the game's random source kicks every 30 steps. Its init seeds the
// random source with dzRandom::seedForRound. Every frame it runs fixed steps
// of 1/60 s (at most 25, the rest carried): the body world's step, the
// entity world's update, then dzFixedStepObserver::notify. "DZ_EVENT_CONTROL"
// (fixed priority -99) moves its players: left, right and jump (a jump plays
// "event:/Other/coin/pickup"). Main thread only.
class TestRoundScene : public engine::Scene {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 25;

    // Autoreleased; null when init fails.
    static TestRoundScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    const std::vector<gbxPlayer*>& getPlayers() const { return _players; }
    int64_t getStepCount() const { return _steps; }

private:
    TestRoundScene() = default;
    void fixedStep();
    void onControl(engine::EventCustom* event);

    gbxGrid _grid;
    gbxWorld _world;
    dzEntityWorld _entityWorld;
    engine::Node* _arenaRoot = nullptr;
    dzSpriteEntity* _ball = nullptr;
    std::vector<gbxPlayer*> _players;
    engine::EventListenerCustom* _controlListener = nullptr;
    float _accumulator = 0.0f;
    int64_t _steps = 0;
};

} // namespace tvtest
