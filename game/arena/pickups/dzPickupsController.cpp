/*
 * Keeps a round's pickups in three stages: waiting in a queue with a delay while retained, new on
 * the layer, and live. Each update ages the queue and moves due pickups onto the layer as new
 * ones, merges the new ones into the live list, then steps every live pickup, lets players pull
 * and collect it, and drops the removed ones. The layer and entity world must be bound before
 * update does anything; reset unbinds.
 */
#include "game/arena/pickups/dzPickupsController.h"

#include "engine/foundation/Log.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"

#include <utility>

namespace {

// Layer z for every delayed spawn; addNow takes its z from the caller.
constexpr int32_t kSpawnZ = 2;

} // namespace

dzPickupsController::~dzPickupsController()
{
    // reset is what releases any pickup still waiting in the queue when the controller goes.
    reset();
}

void dzPickupsController::spawnAfterDelay(
    dzPickup* pickup, float delay, std::function<void(engine::Node*)> onSpawn)
{
    if (!pickup) {
        return;
    }
    // This retain keeps the waiting pickup alive until spawnDue or reset releases it.
    pickup->retain();
    pendingSpawns.push_back(PendingSpawn { pickup, kSpawnZ, delay, 0.0f, std::move(onSpawn) });
}

bool dzPickupsController::addNow(dzPickup* pickup, int32_t z)
{
    if (!pickup || !layer) {
        engine::logMessage("dzPickupsController: pickup %p not placed, no layer %p",
            static_cast<void*>(pickup), static_cast<void*>(layer));
        return false;
    }
    pickup->setEntityWorld(entityWorld);
    layer->addChild(pickup, z);
    // Not pushed to the live list directly: update merges new pickups only before its loop, so a
    // pickup added during a pass is first visited on the next update.
    newPickups.push_back(pickup);
    return true;
}

std::vector<dzPickup*> dzPickupsController::getBarrels() const
{
    std::vector<dzPickup*> barrels;
    for (dzPickup* pickup : pickups) {
        if (pickup->type == kDzPickupBarrel) {
            barrels.push_back(pickup);
        }
    }
    return barrels;
}

void dzPickupsController::forgetDelegate(const dzPickupDelegate* delegate)
{
    auto forget = [delegate](dzPickup* pickup) {
        // A null delegate matches every pickup.
        if (delegate == nullptr || pickup->delegate == delegate) {
            pickup->delegate = nullptr;
        }
    };
    for (PendingSpawn& pending : pendingSpawns) {
        forget(pending.pickup);
    }
    for (dzPickup* pickup : newPickups) {
        forget(pickup);
    }
    for (dzPickup* pickup : pickups) {
        forget(pickup);
    }
}

void dzPickupsController::reset()
{
    for (PendingSpawn& spawn : pendingSpawns) {
        // Entering and leaving once lets the pickup end like any other.
        if (layer) {
            layer->addChild(spawn.pickup);
        }
        // The release follows addChild, so the layer's reference holds the pickup until
        // removeFromParentAndCleanup drops it; without a layer, the release alone ends the
        // controller's hold.
        spawn.pickup->release();
        if (layer) {
            spawn.pickup->removeFromParentAndCleanup(true);
        }
    }
    initialised = false;
    layer = nullptr;
    world = nullptr;
    pendingSpawns.clear();
    newPickups.clear();
    pickups.clear();
}

void dzPickupsController::spawnDue(float dt)
{
    // Index loop: an erased spawn is not followed by ++i, so the next spawn slides into slot i.
    for (size_t i = 0; i < pendingSpawns.size();) {
        PendingSpawn& spawn = pendingSpawns[i];
        spawn.elapsed += dt;
        // Strictly greater is needed: with delay 1.0 and dt 0.5, elapsed reaches 0.5 and then 1.0,
        // which still waits, and the pickup spawns on the third update at 1.5.
        if (spawn.elapsed <= spawn.delay) {
            ++i;
            continue;
        }
        dzPickup* pickup = spawn.pickup;
        pickup->setEntityWorld(entityWorld);
        layer->addChild(pickup, spawn.z);
        newPickups.push_back(pickup);
        if (spawn.onSpawn) {
            spawn.onSpawn(pickup);
        }
        // The pickup was copied out before the erase, because the spawn reference is not valid
        // afterwards.
        pendingSpawns.erase(pendingSpawns.begin() + static_cast<std::ptrdiff_t>(i));
        // The layer's child reference now keeps the pickup; this drops the retain taken in
        // spawnAfterDelay.
        pickup->release();
    }
}

bool dzPickupsController::touchPlayers(dzPickup* pickup, const std::vector<gbxPlayer*>& players)
{
    bool pulled = false;
    for (gbxPlayer* player : players) {
        if (pickup->type == kDzPickupCoin && player->activeCard == gbxPlayer::kCardMagnet) {
            const engine::Vec2 toPlayer = player->getPosition() - pickup->getPosition();
            if (player->getPosition().getDistance(pickup->getPosition()) < player->magnetRadius) {
                pulled = true;
                if (pickup->body) {
                    // The force is the raw vector to the player, not a unit one, so a far coin is
                    // pulled harder: a player 60 units to the right with magnetForce 2 adds (120,
                    // 0).
                    pickup->body->force.add(toPlayer * player->magnetForce);
                }
            }
        }
        // Checked for every player, even after a pull, so collect can be called once for each
        // player the pickup overlaps.
        if (pickup->overlaps(player)) {
            pickup->collect(player);
        }
    }
    return pulled;
}

void dzPickupsController::update(const std::vector<gbxPlayer*>& players, float dt)
{
    // Unbound, nothing runs, since spawnDue adds children to the layer.
    if (!layer) {
        return;
    }
    spawnDue(dt);
    pickups.insert(pickups.end(), newPickups.begin(), newPickups.end());
    newPickups.clear();

    bool magnetPulling = false;
    for (size_t i = 0; i < pickups.size();) {
        dzPickup* pickup = pickups[i];
        pickup->update(dt);
        // touchPlayers comes first, so short-circuiting never skips the pull and collection of
        // later pickups once the flag is true.
        magnetPulling = touchPlayers(pickup, players) || magnetPulling;
        if (pickup->removed) {
            // Erased before removeFromParent, because the layer may free the pickup then and the
            // list must not keep that pointer.
            pickups.erase(pickups.begin() + static_cast<std::ptrdiff_t>(i));
            pickup->removeFromParent();
        } else {
            ++i;
        }
    }
    // Every player gets the same flag, whoever did the pulling.
    for (gbxPlayer* player : players) {
        player->setMagnetPulling(magnetPulling);
    }
}
