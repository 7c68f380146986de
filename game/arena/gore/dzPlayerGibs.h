#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/player/gbxPlayer.h"

#include <cstdint>

namespace engine {
class Node;
}
class dzEntityWorld;
class gbxWorld;

// Bursts a dead player into its six gibs (dzLimb) at position, each flung by
// its impulse with a random left or right, and hands them to the entity
// world, which adds them to its layer (parent: the node that held the
// player, which is that layer) and steps them. cause is the death cause; a
// fall (31) flings them upward. Without a world, an entity world or a parent
// nothing is made (logged).
void spawnPlayerGibs(int32_t cause, kDzCharacter character, gbxWorld* world, dzEntityWorld* entityWorld,
    engine::Node* parent, const engine::Vec2& position);
