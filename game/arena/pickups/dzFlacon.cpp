/*
 * Runs a potion bottle. create builds it with a parachute child and a damped body, setColour swaps
 * its frame and loop animation, and collect links it to a player who carries nothing. update keeps
 * a held bottle beside its holder and breaks any bottle whose body is on the ground. breakBottle
 * plays the break animation, then removes the bottle. releaseHolder is called from breakBottle,
 * setRemoved and onExit, so a broken, removed or exiting bottle frees its player.
 */
#include "game/arena/pickups/dzFlacon.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"

#include <string>

dzFlacon* dzFlacon::create(gbxWorld* world)
{
    auto* bottle = new dzFlacon();
    if (!bottle->initWithWorld(world)) {
        delete bottle;
        return nullptr;
    }
    bottle->autorelease();
    return bottle;
}

bool dzFlacon::initWithWorld(gbxWorld* world)
{
    if (!initWithFrameName("TVL_challenge_potion_blue_01.png", world)) {
        return false;
    }
    type = kDzPickupPotionBottle;
    // takeBody returns null without a world, so the damping is set only when there is a body.
    if (gbxMovableObject* newBody = takeBody(32.0f, 31.0f, 1.0f)) {
        newBody->damping = 0.5f;
    }
    // createDecoration falls back to a plain sprite when the parachute frame is missing.
    parachute = createDecoration("TVL_challenge_cauldron_parachute.png");
    parachute->setPosition(7.5f, 19.5f);
    addChild(parachute, -1);
    return true;
}

void dzFlacon::setColour(int32_t newColour)
{
    // The name check comes first, so an invalid colour leaves the current colour and animation
    // untouched.
    const char* name = dzPotionColour::name(newColour);
    if (!name) {
        engine::logMessage(
            "dzFlacon: colour %d is not a potion colour; ignored", static_cast<int>(newColour));
        return;
    }
    if (newColour == colour) {
        return;
    }
    colour = newColour;
    // Stops the previous colour's loop before the new one starts.
    stopAllActions();
    if (engine::SpriteFrame* frame = findFrame(std::string("TVL_challenge_potion_") + name + "_01.png")) {
        setSpriteFrame(frame);
    }
    dzArenaServices::get().playAnimation(
        this, std::string("TVL_potion_") + name + "_loop", true, kLoopTag, false, 0.0f);
}

void dzFlacon::collect(dzSpriteEntity* by)
{
    auto* player = dynamic_cast<gbxPlayer*>(by);
    if (broken || holder || !player || player->carriedPickup) {
        return;
    }
    dzArenaServices::get().playEvent("event:/Campaign/Couldrons/BottlePickup");
    carried = true;
    holder = player;
    player->carriedPickup = this;
    parachute->setVisible(false);
    if (body) {
        // The body is kept but deactivated; update deactivates it again on every step while the
        // bottle is held.
        body->active = false;
    }
    setPosition(player->getPosition());
}

void dzFlacon::update(float dt)
{
    dzPickup::update(dt);
    if (holder) {
        if (body) {
            body->active = false;
        }
        // A positive x scale puts the bottle 12 points to the left. For example, a player at (100,
        // 50) with positive x scale carries it at (88, 62).
        const float side = holder->getScaleX() > 0.0f ? -kCarryOffset : kCarryOffset;
        setPosition(holder->getPosition() + engine::Vec2(side, kCarryOffset));
    }
    // This check runs for held and free bottles alike; the broken flag makes every later call to
    // breakBottle return at once.
    if (body && body->onGround) {
        breakBottle();
    }
}

void dzFlacon::breakBottle()
{
    if (broken) {
        return;
    }
    parachute->setVisible(false);
    stopAllActions();
    broken = true;
    dzArenaServices::get().playEvent("event:/Campaign/Couldrons/BottleBreak");
    releaseHolder();
    const char* name = dzPotionColour::name(colour);
    // A colour with no name plays the blue break animation. playThen removes the bottle at once
    // when the animation cannot be made.
    playThen(std::string("TVL_potion_") + (name ? name : "blue") + "_broken", [this] { setRemoved(true); });
}

void dzFlacon::setRemoved(bool isRemoved)
{
    dzPickup::setRemoved(isRemoved);
    if (isRemoved) {
        releaseHolder();
    }
}

void dzFlacon::onExit()
{
    releaseHolder();
    dzPickup::onExit();
}

void dzFlacon::releaseHolder()
{
    // The player's link is cleared only while it still names this bottle, so a link he has since
    // pointed elsewhere is left alone.
    if (holder && holder->carriedPickup == this) {
        holder->carriedPickup = nullptr;
    }
    holder = nullptr;
}
