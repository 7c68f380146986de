/*
 * Builds the bombs-challenge bomb: a 26 x 26 body shifted by -2 on each axis, its clock and a
 * looping active animation. It plays a sound on entering, and defuse switches it off for good;
 * overlaps lets touches through only while it is active.
 */
#include "game/arena/pickups/dzBombTwo.h"

#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"

dzBombTwo* dzBombTwo::create(gbxWorld* world)
{
    auto* bomb = new dzBombTwo();
    if (!bomb->initWithWorld(world)) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    return bomb;
}

bool dzBombTwo::initWithWorld(gbxWorld* world)
{
    if (!initWithFrameName("TVL_bomb_01.png", world)) {
        return false;
    }
    takeBody(26.0f, 26.0f, 1.0f);
    setBodyOffsetX(-2.0f);
    setBodyOffsetY(-2.0f);
    type = kDzPickupBombTwo;
    // The clock is attached here but never started; its dial is set from outside.
    attachClock(kClockDuration, engine::Vec2(7.0f, 24.0f), true);
    dzArenaServices::get().playAnimation(this, "TVL_bomb_active", true, kLoopTag, false, 0.0f);
    return true;
}

void dzBombTwo::onEnter()
{
    dzPickup::onEnter();
    dzArenaServices::get().playEvent("event:/Other/Bombs/BombSpawn");
}

bool dzBombTwo::overlaps(dzSpriteEntity* other)
{
    return active && dzPickup::overlaps(other);
}

void dzBombTwo::defuse()
{
    // Only an active bomb can be defused, so the sound and the frame change happen once.
    if (!active) {
        return;
    }
    active = false;
    if (dzTimer* clock = getClock()) {
        clock->setVisible(false);
    }
    // Stops the active loop, so the defused frame stays on screen.
    stopAllActions();
    if (engine::SpriteFrame* frame = findFrame("TVL_bomb_deactivated.png")) {
        setSpriteFrame(frame);
    }
    dzArenaServices::get().playEvent("event:/Other/Bombs/BombDiffuse");
}
