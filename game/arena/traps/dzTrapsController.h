#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

class dzEntityWorld;
class dzTrap;
class gbxWorld;

// The trap objects of one entity world: the live list the entity world
// updates and hit-tests, and the pending list of objects added since its last
// step (they join the live list at the start of the next trap pass). Lists
// hold plain pointers; the layer retains the nodes. Held by value in the
// entity world, which binds it (layer, world, itself). Main thread only.
class dzTrapsController : public engine::Ref {
public:
    dzTrapsController() = default;
    ~dzTrapsController() override;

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
