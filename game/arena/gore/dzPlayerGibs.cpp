/*
 * Turns one player death into flung gibs: it creates every limb first, then pushes each created
 * limb's body with that limb's row of kImpulses, then hands the created ones to the entity world
 * in limb order. A limb that fails to create is skipped by the later passes, so fewer than six may
 * appear.
 */
#include "game/arena/gore/dzPlayerGibs.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Node.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/gore/dzLimb.h"
#include "game/arena/physics/gbxMovableObject.h"

#include <array>

namespace {

// Launch force per limb; yAfterFall replaces y when the death was a fall out of the arena.
struct Impulse {
    float x;
    float yAfterFall;
    float y;
};

// By limb index; x takes a random sign.
constexpr std::array<Impulse, dzLimb::kPartCount> kImpulses { {
    { 600.0f, 900.0f, 200.0f },
    { 800.0f, 900.0f, 200.0f },
    { 600.0f, 1300.0f, 400.0f },
    { 350.0f, 900.0f, 300.0f },
    { 500.0f, 1400.0f, -200.0f },
    { 300.0f, 1000.0f, -200.0f },
} };

} // namespace

void spawnPlayerGibs(int32_t cause, kDzCharacter character, gbxWorld* world, dzEntityWorld* entityWorld,
    engine::Node* parent, const engine::Vec2& position)
{
    if (!world || !entityWorld || !parent) {
        engine::logMessage("spawnPlayerGibs: no gibs (world %p, entity world %p, parent %p)",
            static_cast<void*>(world), static_cast<void*>(entityWorld), static_cast<void*>(parent));
        return;
    }
    // A different parent is only logged; the gibs still go to the entity world below.
    if (parent != entityWorld->layer) {
        engine::logMessage("spawnPlayerGibs: the gibs join the entity world's layer %p, not %p",
            static_cast<void*>(entityWorld->layer), static_cast<void*>(parent));
    }
    std::array<dzLimb*, dzLimb::kPartCount> gibs {};
    for (int32_t index = 0; index < dzLimb::kPartCount; ++index) {
        gibs[index] = dzLimb::create(cause, character, world, index, position);
    }
    const bool fall = cause == gbxPlayer::kCauseFellOut;
    for (int32_t index = 0; index < dzLimb::kPartCount; ++index) {
        const Impulse& impulse = kImpulses[index];
        // One random draw per limb, even for a limb that failed to create; an odd draw sends it
        // left. The left arm after a fall is pushed by (-600, 1300) or (600, 1300), otherwise by
        // (-600, 400) or (600, 400).
        const float sign = dzArenaServices::get().random() % 2 == 1 ? -1.0f : 1.0f;
        if (gibs[index] && gibs[index]->body) {
            gibs[index]->body->force.add(
                engine::Vec2(sign * impulse.x, fall ? impulse.yAfterFall : impulse.y));
        }
    }
    for (dzLimb* gib : gibs) {
        if (gib) {
            entityWorld->addEntity(gib, gib->getLocalZOrder());
        }
    }
}
