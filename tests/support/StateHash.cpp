/*
 * Flattens a round into one byte buffer and hashes it, so a test can compare two runs with a
 * single number. StateWriter only appends to its buffer, and the order of its calls fixes the
 * layout. encodeRoundState writes the random state first. It then writes each collection, as a
 * length followed by its items: the world's active bodies, the arena layer's player children, the
 * extra entities, then the pickup and trap lists. hashRoundState runs xxHash64 over that buffer.
 */
#include "tests/support/StateHash.h"

#include "game/app/dzRandom.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/arena/traps/dzTrap.h"

#include <xxhash.h>

#include <bit>

namespace tvtest {

namespace {

// Nothing records which field a byte came from, so two buffers are equal only when the same
// sequence of calls wrote the same values.
class StateWriter {
public:
    void u64(uint64_t value)
    {
        // Lowest byte first, whatever the host order: 0x0102 becomes 02 01 00 00 00 00 00 00.
        for (int byte = 0; byte < 8; ++byte) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * byte)));
        }
    }
    // Going through uint32_t stops sign extension: -1 is written as 0x00000000FFFFFFFF, in eight
    // bytes like every other number.
    void i32(int32_t value) { u64(static_cast<uint32_t>(value)); }
    // Writing the exact bits makes 0.0f and -0.0f, and NaNs with different payloads, encode
    // differently even though they may compare equal as floats.
    void f32(float value) { u64(std::bit_cast<uint32_t>(value)); }
    // A flag takes one byte, not the eight that numbers take.
    void flag(bool value) { bytes.push_back(value ? 1 : 0); }
    void vec(const engine::Vec2& value)
    {
        f32(value.x);
        f32(value.y);
    }

    void body(const gbxMovableObject& body)
    {
        vec(body.position);
        vec(body.velocity);
        vec(body.force);
        vec(body.correction);
        f32(body.gravityScale);
        f32(body.damping);
        i32(body.solidThreshold);
        flag(body.onGround);
        flag(body.wasOnGround);
        flag(body.active);
        flag(body.gravityEnabled);
        flag(body.collidesWithGrid);
    }

    // An entity's own state; its body is written with the world's bodies.
    void entity(const dzSpriteEntity* entity)
    {
        i32(entity->kind);
        i32(entity->getTag());
        vec(entity->getPosition());
        vec(entity->bodyOffset);
        // Only whether a body is attached; the body's fields are already in the body list.
        flag(entity->body != nullptr);
        flag(entity->removed);
        flag(entity->inWater);
        flag(entity->pushedThisFrame);
        flag(entity->isVisible());
    }

    void player(const gbxPlayer* player)
    {
        entity(player);
        i32(player->playerIndex);
        i32(player->animState);
        i32(player->activeCard);
        i32(player->jumpCount);
        i32(player->lastDeathCause);
        f32(player->livesLeft);
        f32(player->airTimer);
        f32(player->idleTimer);
        flag(player->leftHeld);
        flag(player->rightHeld);
        flag(player->jumpPressed);
        flag(player->jumpHeld);
        flag(player->stunned);
        flag(player->inputEnabled);
        flag(player->jetpackActive);
    }

    // The count comes first so neighbouring lists cannot blur together: lists [a] and [b, c]
    // encode differently from [a, b] and [c].
    template <typename List, typename Write> void list(const List& items, Write write)
    {
        u64(items.size());
        for (const auto& item : items) {
            write(item);
        }
    }

    std::vector<uint8_t> bytes;
};

} // namespace

std::vector<uint8_t> encodeRoundState(const dzEntityWorld& world)
{
    StateWriter out;
    // Encoded first, so a run that drew a different number of random values differs even if
    // nothing visible moved.
    out.u64(dzRandom::state());

    std::vector<const gbxMovableObject*> bodies;
    // Without a physics world the body list is written with count 0.
    if (world.world) {
        // Follows the next links from activeBodies, so the bodies' order in that list is part of
        // the hash.
        for (const gbxMovableObject* body = world.world->activeBodies; body; body = body->next) {
            bodies.push_back(body);
        }
    }
    out.list(bodies, [&](const gbxMovableObject* body) { out.body(*body); });

    std::vector<const gbxPlayer*> players;
    if (world.layer) {
        for (engine::Node* child : world.layer->getChildren()) {
            // Only children that are gbxPlayer are collected; other nodes on the layer are
            // skipped.
            if (const auto* player = dynamic_cast<const gbxPlayer*>(child)) {
                players.push_back(player);
            }
        }
    }
    out.list(players, [&](const gbxPlayer* player) { out.player(player); });
    out.list(world.extraEntities, [&](const dzSpriteEntity* entity) { out.entity(entity); });
    // Each pending spawn is written by its pickup's type and its elapsed time, and its pickup
    // pointer is read without a null check.
    out.list(world.pickupsController.pendingSpawns, [&](const dzPickupsController::PendingSpawn& spawn) {
        out.i32(spawn.pickup->type);
        out.f32(spawn.elapsed);
    });
    auto pickup = [&](const dzPickup* item) {
        out.entity(item);
        out.i32(item->type);
    };
    out.list(world.pickupsController.newPickups, pickup);
    out.list(world.pickupsController.pickups, pickup);
    auto trap = [&](const dzTrap* item) { out.entity(item); };
    out.list(world.trapsController.liveObjects, trap);
    out.list(world.trapsController.pendingObjects, trap);
    return std::move(out.bytes);
}

uint64_t hashRoundState(const dzEntityWorld& world)
{
    const std::vector<uint8_t> bytes = encodeRoundState(world);
    // Fixed seed 0, so the same bytes always give the same hash across runs.
    return XXH64(bytes.data(), bytes.size(), 0);
}

} // namespace tvtest
