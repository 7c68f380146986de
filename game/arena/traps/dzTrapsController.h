#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

struct dzCarrierSpawnInfo;
class dzEntityWorld;
class dzTrap;
class gbxPlayer;
class gbxWorld;

// The trap objects of one entity world: the live list the entity world
// updates and hit-tests, and the pending list of objects added since its last
// step (they join the live list at the start of the next trap pass). Lists
// hold plain pointers; the layer retains the nodes. Held by value in the
// entity world, which binds it (layer, world, itself). Main thread only.
class dzTrapsController : public engine::Ref {
public:
    // Makes the carrier a spawn info asks for, autoreleased, or null. The traps
    // room installs its carrier factory here; until then nothing spawns.
    using CarrierFactory = std::function<dzTrap*(const dzCarrierSpawnInfo&)>;
    static CarrierFactory carrierFactory;
    // Launches a heat-seeking rocket (of a versus bomb) from the position along
    // the direction, at speed points per second for life seconds: added to the
    // controller's layer at z 44 and listed like every trap object, shown with
    // the frame, flying. Returns it, or null. The traps room installs it with
    // the carrier factory; until then nothing is launched.
    using RocketLauncher = std::function<dzTrap*(dzTrapsController& controller, const engine::Vec2& position,
        const engine::Vec2& direction, float speed, float life, const std::string& frameName)>;
    static RocketLauncher rocketLauncher;
    // Fires the cyclops card's laser for its owner from the position along
    // the direction: added to the controller's layer at z 44, listed, owned by
    // the player. Returns it, or null. Installed by the traps room like the
    // launcher.
    using LaserMaker = std::function<dzTrap*(
        dzTrapsController& controller, gbxPlayer* owner, const engine::Vec2& position, const engine::Vec2& direction)>;
    static LaserMaker laserMaker;

    // The carrier z order in the arena layer.
    static constexpr int32_t kCarrierZ = 65;

    dzTrapsController() = default;
    ~dzTrapsController() override;

    // Null info, no factory or no carrier for the cart gives null, and so does
    // an unbound controller (logged). Otherwise the carrier gets the physics
    // and entity worlds, joins the layer at z 65 and the pending list, and is
    // returned.
    dzTrap* spawnCarrier(const dzCarrierSpawnInfo* info);
    // Live list, then pending list: carriers start leaving their rails; every
    // other object but the player's laser beam (tag 1) is flagged removed.
    void dismissAll();

    // Null, or an unbound controller (logged), gives null. Otherwise an entity gets the physics world and the
    // entity world; the node is added to the layer at z and returned, but not
    // listed (see trackTrapObject).
    engine::Node* addTrapObject(engine::Node* node, int32_t z);
    // Appends a trap object that already has a parent to the pending list.
    // Anything else (null, no parent, not a trap) is ignored; a node that is
    // not a trap is logged.
    void trackTrapObject(engine::Node* node);
    // Unbinds, takes every listed object off its parent with clean-up and
    // empties both lists.
    void clear();

    std::vector<dzTrap*> liveObjects;
    std::vector<dzTrap*> pendingObjects;
    bool bound = false;
    engine::Node* layer = nullptr;
    // The drop layer the water cannon adds its drops to; set by the scene.
    engine::Node* waterDropLayer = nullptr;
    gbxWorld* world = nullptr;
    dzEntityWorld* entityWorld = nullptr;
};
