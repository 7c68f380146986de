/*
 * Runs one fixed step of the arena and decides its contacts. update moves the players first, with
 * the versus-mode stomp after each one. It then moves the extra entities, then the pickups
 * controller, and then every trap object, which is hit-tested against players, projectiles and
 * pickups and retargeted. Both controllers and the extra list share the layer and physics world
 * that init stores. Removal is deferred: entities and traps only set a removed flag, and the next
 * step that visits them drops them from their list and detaches them from the layer.
 */
#include "game/arena/entities/dzEntityWorld.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/math/MathBase.h"
#include "engine/scenegraph/Node.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzBombTwo.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/arena/traps/dzTrap.h"

#include <cmath>
#include <numbers>

namespace {

// Value of gameMode in which players can stun each other by landing on one another.
constexpr int32_t kGameModeVersus = 2;
constexpr float kStunSeconds = 2.0f;
// Size of the force added to a successful stomper, along its direction away from the victim.
constexpr float kStompBounce = 400.0f;
// The attacker must come from above, within 40 degrees of the vertical.
constexpr float kStompMinDegrees = 50.0f;
constexpr float kStompMaxDegrees = 130.0f;
// Sentinel for "nothing measured yet"; the nearest-player search also tests for it directly, so
// the first player checked always becomes the candidate.
constexpr float kNoDistance = 1e9f;
// Half of the 960 by 640 arena; a trap with no target player aims here.
const engine::Vec2 kArenaCentre(480.0f, 320.0f);

template <typename T> void eraseAt(std::vector<T*>& list, size_t index)
{
    // Keeps the order of the remaining elements, so callers must not advance their index after
    // erasing.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

// A slowdown below 1 (or not a number) would speed the player up or poison
// its velocity: the goo never divides by less than 1.
float gooDivisor(float slowFactor)
{
    if (slowFactor >= 1.0f) {
        return slowFactor;
    }
    // Static, so the warning is logged once per run and not on every step a player spends in goo.
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::logMessage(
            "dzEntityWorld: goo slow factor %g is below 1; using 1", static_cast<double>(slowFactor));
    }
    return 1.0f;
}

bool actsOnNails(int32_t pickupType)
{
    return pickupType == kDzPickupBarrel || pickupType == kDzPickupBombTwo || pickupType == kDzPickupButton
        || pickupType == kDzPickupCauldron;
}

// Carriers whose own test reaches pickups (the water filler floats them).
bool carrierActsOnPickups(int32_t tag)
{
    return tag == kDzTrapTypeLaser || tag == kDzTrapTypeWaterFiller || tag == kDzTrapTypeNailgun;
}

} // namespace

dzEntityWorld::~dzEntityWorld()
{
    pickupsController.reset();
    trapsController.clear();
    extraEntities.clear();
}

void dzEntityWorld::reset()
{
    initialised = false;
    layer = nullptr;
    world = nullptr;
    pickupsController.reset();
    trapsController.clear();
    extraEntities.clear();
}

bool dzEntityWorld::init(engine::Node* arenaLayer, gbxWorld* physicsWorld, engine::Node* owningScene)
{
    if (!arenaLayer || !physicsWorld) {
        // A null layer or world leaves any earlier state untouched and still reports success.
        return true;
    }
    // reset empties the lists (the layer still owns the nodes), while cardManager, the shredder
    // lists and the screen-effect callbacks survive a new init.
    reset();
    layer = arenaLayer;
    world = physicsWorld;
    scene = owningScene;
    initialised = true;

    // Both controllers get the same layer, world and back pointer to this entity world.
    pickupsController.reset();
    pickupsController.initialised = true;
    pickupsController.layer = layer;
    pickupsController.world = world;
    trapsController.clear();
    trapsController.layer = layer;
    trapsController.world = world;
    trapsController.bound = true;
    pickupsController.entityWorld = this;
    trapsController.entityWorld = this;
    gameMode = dzArenaServices::get().gameMode();
    return true;
}

void dzEntityWorld::addEntity(dzSpriteEntity* entity, int32_t z)
{
    // A refused entity is not listed, so it never gets updates from here.
    if (!entity || !layer) {
        engine::logMessage("dzEntityWorld::addEntity: refused (entity %p, layer %p)",
            static_cast<void*>(entity), static_cast<void*>(layer));
        return;
    }
    // The entity world is set before addChild, because adding to a running layer can run onEnter,
    // where a gib reads entityWorld->layer to place its blood spray.
    entity->setEntityWorld(this);
    layer->addChild(entity, z);
    extraEntities.push_back(entity);
}

void dzEntityWorld::removeCages()
{
    for (dzSpriteEntity* entity : extraEntities) {
        if (entity->getTag() == kCageTag) {
            // Cages are only flagged; updateExtraEntities drops and detaches them on the next
            // step.
            entity->setRemoved(true);
        }
    }
}

std::vector<dzSpriteEntity*> dzEntityWorld::getCages() const
{
    std::vector<dzSpriteEntity*> cages;
    for (dzSpriteEntity* entity : extraEntities) {
        if (entity->getTag() == kCageTag) {
            cages.push_back(entity);
        }
    }
    return cages;
}

void dzEntityWorld::update(const std::vector<gbxPlayer*>& players, float dt)
{
    if (!initialised) {
        return;
    }
    for (gbxPlayer* player : players) {
        // Each player's stomp test runs right after its own update, so players later in the list
        // are tested at positions not yet advanced this step.
        player->update(dt);
        if (gameMode == kGameModeVersus) {
            stomp(player, players);
        }
    }
    updateExtraEntities(dt);
    pickupsController.update(players, dt);
    updateTrapObjects(players, dt);
}

void dzEntityWorld::stomp(gbxPlayer* attacker, const std::vector<gbxPlayer*>& players)
{
    for (gbxPlayer* victim : players) {
        // A stunned attacker cannot stomp anyone.
        if (victim == attacker || attacker->stunned || !attacker->overlaps(victim)) {
            continue;
        }
        // The direction points from victim to attacker; an attacker straight above gives (0, 1)
        // and an angle of 90 degrees.
        const engine::Vec2 direction = (attacker->getPosition() - victim->getPosition()).getNormalized();
        const float angle = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
        // A stun needs a free, unprotected victim and an attacker with playerStun that is moving
        // down (negative y velocity) inside the stomp cone.
        if (!victim->stunned && !victim->isProtected && attacker->playerStun
            && attacker->body->velocity.y < 0.0f && isStompAngle(angle)) {
            victim->stun(kStunSeconds);
            // Zeroing the velocity before adding the force makes the rebound the same whatever the
            // falling speed; a straight drop gets a force of (0, 400).
            attacker->body->velocity = engine::Vec2();
            attacker->body->force.add(direction * kStompBounce);
        }
    }
}

bool dzEntityWorld::isStompAngle(float degrees)
{
    // Both limits are excluded: an attacker straight above (90) stomps, one at 45 degrees to the
    // side does not.
    return degrees > kStompMinDegrees && degrees < kStompMaxDegrees;
}

void dzEntityWorld::updateExtraEntities(float dt)
{
    for (size_t i = 0; i < extraEntities.size();) {
        dzSpriteEntity* entity = extraEntities[i];
        // The update comes before the removed check, so an entity that flags itself during its
        // update leaves on that same step.
        entity->update(dt);
        if (entity->removed) {
            // The entity is erased before it is detached, since the layer may free the node when
            // it lets go; i is not advanced, so the next entity, now at i, is not skipped.
            eraseAt(extraEntities, i);
            entity->removeFromParent();
        } else {
            ++i;
        }
    }
}

void dzEntityWorld::updateTrapObjects(const std::vector<gbxPlayer*>& players, float dt)
{
    std::vector<dzTrap*>& live = trapsController.liveObjects;
    std::vector<dzTrap*>& pending = trapsController.pendingObjects;
    // Traps spawned during the previous step wait in pending and join here, so the live list does
    // not grow while it is walked below.
    live.insert(live.end(), pending.begin(), pending.end());
    pending.clear();

    for (size_t i = 0; i < live.size();) {
        dzTrap* trap = live[i];
        // A flagged trap is dropped before it updates again, and the loop index stays put.
        if (trap->removed) {
            eraseAt(live, i);
            trap->removeFromParent();
            continue;
        }
        trap->update(dt);

        // Retargeting to the nearest player happens only once the trap's clock reaches its
        // interval; the clock then restarts from zero.
        const bool due = trap->retargetClock >= trap->retargetInterval;
        if (due) {
            trap->retargetClock = 0.0f;
        }
        // Without a due retarget, the trap keeps its previous player and aims at that player's
        // current position, or at the arena centre when it has none.
        gbxPlayer* candidate = trap->targetPlayer;
        engine::Vec2 target = candidate ? candidate->getPosition() : kArenaCentre;
        float nearest = kNoDistance;

        for (gbxPlayer* player : players) {
            if (player->removed) {
                continue;
            }
            hitPlayer(trap, player);
            // The nearest-player search runs only with two or more players; on a tie the earlier
            // player in the list is kept.
            if (due && players.size() > 1) {
                const float distance = trap->distanceTo(player->getPosition());
                if (distance < nearest || nearest == kNoDistance) {
                    nearest = distance;
                    candidate = player;
                    target = player->getPosition();
                }
            }
            // A still, invisible player is not seen: the trap keeps aiming
            // where it aimed before.
            if (players.size() == 1) {
                // With a single player, the candidate is left as it was and only the aim point
                // follows the player.
                target = player->isHiddenStill() ? trap->targetPosition : player->getPosition();
            }
        }
        // Only carriers run their own test against the live projectiles.
        if (trap->kind == kDzEntityKindTrapCarrier) {
            touchProjectiles(trap);
        }
        hitPickups(trap);
        // A fixed-target trap still runs its hit tests but keeps its stored aim point and player.
        if (!trap->fixedTarget) {
            trap->targetPosition = target;
            trap->targetPlayer = candidate;
        }
        ++i;
    }
}

void dzEntityWorld::hitPlayer(dzTrap* trap, gbxPlayer* player)
{
    // Traps of any other kind never hurt players here.
    if (trap->kind != kDzEntityKindTrapCarrier && trap->kind != kDzEntityKindTrapProjectile) {
        return;
    }
    if (!trap->overlaps(player)) {
        return;
    }
    const int32_t tag = trap->getTag();
    if (trap->kind == kDzEntityKindTrapCarrier) {
        // A water filler carrier that overlaps a player does nothing to it; every other carrier
        // kills.
        if (tag != kDzTrapTypeWaterFiller) {
            player->kill(tag, trap);
        }
        return;
    }
    if (tag == kDzTrapTypeWaterCannon) {
        // The player's own update clears pushedThisFrame, so at most one water cannon pushes a
        // player per step.
        if (!player->pushedThisFrame && trap->body && player->body) {
            // The push follows the cannon's direction of travel, scaled by its push force and
            // independent of the cannon's speed.
            player->body->force.add(trap->body->velocity.getNormalized() * trap->getPushForce());
            player->setPushedThisFrame(true);
        }
    } else if (tag == kDzTrapTypeGoo) {
        player->inGoo = true;
        if (player->body) {
            // This runs on every step of overlap, so speed decays geometrically: with a slow
            // factor of 2, a velocity of (100, -40) becomes (50, -20) and then (25, -10).
            player->body->velocity = player->body->velocity * (1.0f / gooDivisor(trap->getSlowFactor()));
        }
    } else {
        // Any other projectile kills.
        player->kill(tag, trap);
    }
}

void dzEntityWorld::touchProjectiles(dzTrap* carrier)
{
    // Only the kind's own test acts (the water filler floats what is under
    // its level); the answer decides nothing here.
    for (dzTrap* other : trapsController.liveObjects) {
        if (other->kind == kDzEntityKindTrapProjectile && !other->removed) {
            carrier->overlaps(other);
        }
    }
}

void dzEntityWorld::hitPickups(dzTrap* trap)
{
    const int32_t tag = trap->getTag();
    // For these carriers only the side effects of their own overlap test matter; the result is
    // ignored and nothing else happens to the pickup here.
    if (trap->kind == kDzEntityKindTrapCarrier && carrierActsOnPickups(tag)) {
        for (dzPickup* pickup : pickupsController.pickups) {
            if (actsOnNails(pickup->type) || pickup->type == kDzPickupCoin) {
                trap->overlaps(pickup);
            }
        }
        return;
    }
    // Below this point, only nailgun and laser projectiles act on pickups.
    if (trap->kind != kDzEntityKindTrapProjectile || (tag != kDzTrapTypeNailgun && tag != kDzTrapTypeLaser)) {
        return;
    }
    for (dzPickup* pickup : pickupsController.pickups) {
        // Projectiles skip coins and any other pickup type not listed in actsOnNails.
        if (!actsOnNails(pickup->type) || !trap->overlaps(pickup)) {
            continue;
        }
        if (tag == kDzTrapTypeLaser) {
            // A laser collects the pickup for the player who owns the trap and keeps going.
            pickup->collect(trap->getOwnerPlayer());
        } else if (pickup->type == kDzPickupBarrel) {
            // A nail destroys a barrel and flies on.
            pickup->destroyBy(trap);
        } else if (pickup->type == kDzPickupBombTwo) {
            auto* bomb = dynamic_cast<dzBombTwo*>(pickup);
            // A nail is stopped by a bomb only while the bomb is active; the cast also guards
            // against a pickup of that type that is not a dzBombTwo.
            if (bomb && bomb->active) {
                trap->setRemoved(true);
            }
        } else {
            // Buttons and cauldrons stop the nail.
            trap->setRemoved(true);
        }
    }
}
