#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/player/gbxPlayer.h"

#include <cstdint>

namespace engine {
class Node;
}
class dzEntityWorld;
class gbxWorld;

// Bursts a dead player into gibs at position, added to parent and stepped by
// the entity world. cause is the death cause (kDzDeathCause).
void spawnPlayerGibs(int32_t cause, kDzCharacter character, gbxWorld* world, dzEntityWorld* entityWorld,
    engine::Node* parent, const engine::Vec2& position);
