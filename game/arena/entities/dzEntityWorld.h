#pragma once

#include "game/arena/pickups/dzPickupsController.h"
#include "game/arena/traps/dzTrapsController.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Node;
struct Color3B;
}

class dzActiveCardDelegate;
class dzSpriteEntity;
class dzTrap;
class gbxPlayer;
class gbxWorld;

// The arena's level context and per-step referee. It knows the arena layer
// (parent of every entity), the physics world and the scene; owns the traps
// controller, the pickups controller and a list of further entities (cages,
// gore); and its update moves all of them and decides every hit of the
// round. Held by value in the game scene, which calls update once per fixed
// step after the physics step. Lists hold plain pointers: the layer owns the
// nodes. Main thread only.
class dzEntityWorld {
public:
    // Tag of the cage entities.
    static constexpr int32_t kCageTag = 423;

    dzEntityWorld() = default;
    ~dzEntityWorld();
    dzEntityWorld(const dzEntityWorld&) = delete;
    dzEntityWorld& operator=(const dzEntityWorld&) = delete;

    // Always true. With a null layer or world nothing happens; otherwise the
    // world starts over (controllers reset and cleared, extra list emptied),
    // stores layer, world and scene, binds both controllers and copies the
    // round's game mode.
    bool init(engine::Node* arenaLayer, gbxWorld* physicsWorld, engine::Node* owningScene);
    // One fixed step, nothing before init: players (with the versus stomp),
    // extra entities, pickups, trap objects with their hit tests and
    // retargeting, in that order.
    void update(const std::vector<gbxPlayer*>& players, float dt);
    // Gives the entity this world, adds it to the layer at z and lists it.
    void addEntity(dzSpriteEntity* entity, int32_t z);
    // Flags every listed cage removed.
    void removeCages();
    // The listed cages, in list order.
    std::vector<dzSpriteEntity*> getCages() const;
    // Whether an attacker whose direction from its victim makes this angle
    // (degrees, atan2) comes from above: strictly between 50 and 130.
    static bool isStompAngle(float degrees);

    bool initialised = false;
    // kDzGameMode of the round, taken at init.
    int32_t gameMode = 0;
    engine::Node* layer = nullptr;
    gbxWorld* world = nullptr;
    // The arcade's card manager, which ends the worn card; null in other
    // modes.
    dzActiveCardDelegate* cardManager = nullptr;
    // The round's scene; not owned.
    engine::Node* scene = nullptr;
    // Restarts the scene's vertical screen shake (duration in seconds,
    // amplitude in points); the scene binds it to its screen effects. Empty:
    // no shake.
    std::function<void(float duration, int32_t amplitude)> startVerticalShake;
    // Restarts the scene's screen shake on both axes, the same way. Empty: no
    // shake.
    std::function<void(float duration, int32_t amplitude)> startShake;
    // Restarts the scene's screen shake on the x axis alone. Empty: no shake.
    std::function<void(float duration, int32_t amplitude)> startHorizontalShake;
    // Flashes the scene's screen in the colour for the duration in seconds;
    // the scene binds it to its screen effects. Empty: no flash.
    std::function<void(float duration, const engine::Color3B& colour)> flashScreen;
    // The level's shredder positions (cell indices) of the top and the bottom
    // rail; the scene points them at its own lists. Null: none.
    const std::vector<int32_t>* shredderCellsTop = nullptr;
    const std::vector<int32_t>* shredderCellsBottom = nullptr;
    dzTrapsController trapsController;
    dzPickupsController pickupsController;
    std::vector<dzSpriteEntity*> extraEntities;

private:
    void reset();
    void stomp(gbxPlayer* attacker, const std::vector<gbxPlayer*>& players);
    void updateExtraEntities(float dt);
    void updateTrapObjects(const std::vector<gbxPlayer*>& players, float dt);
    void hitPlayer(dzTrap* trap, gbxPlayer* player);
    // A carrier's own test against every live projectile.
    void touchProjectiles(dzTrap* carrier);
    void hitPickups(dzTrap* trap);
};
