/*
 * Builds and runs a thrown coin. create looks up the coin's frame and spin animation by type,
 * gives it a friction body at the given position and velocity, starts the spin and schedules
 * becomeCollectable after kCollectDelay. update plays a sound on each landing, ages the coin and,
 * once age reaches lifetime, starts a blink that ends in removal; age is set to -1 so that
 * sequence starts only once. collect hands the body back, which turns overlaps false for good,
 * then runs the rise and fade that ends in removal.
 */
#include "game/arena/pickups/dzCoin.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

namespace {

// One coin type: the name matched against create's argument, the first frame shown and the spin
// animation name.
struct CoinLook {
    const char* type;
    const char* frame;
    const char* spin;
};

constexpr CoinLook kCoinLooks[] = {
    { "bronze", "TVL_coins_bronze_01.png", "TVL_coin_rotate_bronze" },
    { "silver", "TVL_coins_silver_01.png", "TVL_coin_rotate_silver" },
    { "gold", "TVL_coins_gold_01.png", "TVL_coin_rotate_gold" },
};

} // namespace

dzCoin* dzCoin::create(gbxWorld* world, const std::string& type, const engine::Vec2& position,
    const engine::Vec2& velocity, float friction)
{
    auto* coin = new dzCoin();
    if (!coin->initCoin(world, type, position, velocity, friction)) {
        delete coin;
        return nullptr;
    }
    coin->autorelease();
    return coin;
}

bool dzCoin::initCoin(gbxWorld* world, const std::string& type, const engine::Vec2& position,
    const engine::Vec2& velocity, float friction)
{
    const CoinLook* look = nullptr;
    // A linear search over the three looks; an unknown type leaves look null.
    for (const CoinLook& candidate : kCoinLooks) {
        if (type == candidate.type) {
            look = &candidate;
        }
    }
    if (!look) {
        engine::logMessage("dzCoin: unknown coin type '%s'", type.c_str());
        return false;
    }
    spinAnimation = look->spin;
    lifetime = kDefaultLifetime;
    age = 0.0f;
    if (!initWithFrameName(look->frame, world)) {
        return false;
    }
    // Without a world the coin has no body, so overlaps rejects every touch and update never ages
    // it.
    if (world) {
        gbxMovableObject* newBody = world->acquireBody();
        newBody->reset(20.0f, 22.0f, 1.0f);
        newBody->position = position;
        // The body position and its box centre are both set, so they agree from the first physics
        // step.
        newBody->box.centre = position;
        newBody->velocity = velocity;
        newBody->useFriction = true;
        newBody->friction = friction;
        setBody(newBody);
    }
    engine::Sprite::setPosition(position);
    this->type = kDzPickupCoin;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setMaxSpeedX(250.0f);
    setSplashSize(10.0f);
    spin();
    // Until this fires, collectable is false and overlaps rejects every touch.
    scheduleOnce(schedule_selector(dzCoin::becomeCollectable), kCollectDelay);
    return true;
}

void dzCoin::spin()
{
    dzArenaServices::get().playAnimation(this, spinAnimation, true, kSpinTag, false, 0.0f);
}

void dzCoin::becomeCollectable(float /*dt*/)
{
    collectable = true;
}

void dzCoin::update(float dt)
{
    if (body) {
        // Only true on the step the body touches down, so each bounce that lands plays the sound
        // once.
        if (body->onGround && !body->wasOnGround) {
            // Made once: the path is too long for a string's own storage.
            static const std::string kHitGround = "event:/Other/coin/hit_ground";
            dzArenaServices::get().playEvent(kHitGround);
        }
        // With lifetime 20, the coin expires 20 s after it was made. Setting age to -1 stops both
        // branches from firing again. The blink is 6 repeats of 0.25 + 0.25 s, so the coin is
        // removed 3 s later.
        if (age >= lifetime) {
            age = -1.0f;
            auto* blink = engine::Sequence::create(
                engine::FadeTo::create(0.25f, 125), engine::FadeTo::create(0.25f, 255), nullptr);
            runAction(engine::Sequence::create(engine::Repeat::create(blink, 6),
                engine::CallFunc::create([this] { setRemoved(true); }), nullptr));
        } else if (age != -1.0f) {
            age += dt;
        }
    }
    dzPickup::update(dt);
}

bool dzCoin::overlaps(dzSpriteEntity* other)
{
    // dzPickup::overlaps is reached only for a coin that is collectable and still has its body.
    return collectable && body && dzPickup::overlaps(other);
}

void dzCoin::collect(dzSpriteEntity* by)
{
    dzPickup::collect(by);
    static const std::string kPickup = "event:/Other/coin/pickup";
    dzArenaServices::get().playEvent(kPickup);
    // With the body gone, overlaps is false from now on, so later steps cannot collect the coin
    // again.
    releaseBody();
    // Cancels a running expiry blink, and the opacity reset undoes a fade it may have left
    // half-way, before the spin restarts.
    stopAllActions();
    setOpacity(255);
    spin();
    // Rises 80 points while fading to transparent over 0.4 s, then is removed.
    auto* rise = engine::Spawn::create(
        engine::MoveBy::create(0.4f, engine::Vec2(0.0f, 80.0f)), engine::FadeTo::create(0.4f, 0), nullptr);
    runAction(
        engine::Sequence::create(rise, engine::CallFunc::create([this] { setRemoved(true); }), nullptr));
}
