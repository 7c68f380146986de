#include "game/arena/pickups/dzPickup.h"

#include "game/arena/pickups/dzPickupDelegate.h"

dzPickup::~dzPickup()
{
    delegate = nullptr;
}

void dzPickup::setUpPickup()
{
    setSplashSize(20.0f);
    kind = kDzEntityKindPickup;
    delegate = nullptr;
}

bool dzPickup::init()
{
    if (!dzSpriteEntity::init()) {
        return false;
    }
    setUpPickup();
    return true;
}

bool dzPickup::initWithFrameName(const std::string& frameName, gbxWorld* world)
{
    if (!dzSpriteEntity::initWithFrameName(frameName, world)) {
        return false;
    }
    setUpPickup();
    return true;
}

void dzPickup::fellOutOfArena()
{
    if (!removed) {
        setRemoved(true);
    }
    if (delegate) {
        delegate->pickupLost(this);
    }
}

void dzPickup::onExit()
{
    if (delegate) {
        delegate->pickupRemoved(this);
    }
    dzSpriteEntity::onExit();
}

void dzPickup::collect(dzSpriteEntity* by)
{
    if (delegate) {
        delegate->pickupCollected(this, by);
    }
}

void dzPickup::destroyBy(dzSpriteEntity* by)
{
    if (delegate) {
        delegate->pickupDestroyed(this, by);
    }
}
