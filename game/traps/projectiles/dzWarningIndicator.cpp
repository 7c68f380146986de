/*
 * Screen-edge marker. create builds it and autoreleases it hidden, and setSide places and mirrors
 * it at one edge. Each update copies the tracked node's y so the marker stays level with the
 * projectile, and flagging it removed drops the tracked node before the base removal.
 */
#include "game/traps/projectiles/dzWarningIndicator.h"

dzWarningIndicator* dzWarningIndicator::create()
{
    auto* indicator = new dzWarningIndicator();
    if (!indicator->init()) {
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

bool dzWarningIndicator::init()
{
    if (!initWithFrameName("TVL_projectile_looping_indicator_01.png", nullptr)) {
        return false;
    }
    setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    hide();
    return true;
}

void dzWarningIndicator::setSide(int32_t newSide)
{
    // The rocket calls setSide every update, so an unchanged side must not reset position, scale
    // and visibility again.
    if (newSide == side) {
        return;
    }
    side = newSide;
    if (side == kDzIndicatorLeft) {
        setPositionX(kLeftX);
        // A negative x scale mirrors the arrow at the same doubled size as the right-edge one.
        setScaleX(-2.0f);
        setVisible(true);
    } else if (side == kDzIndicatorRight) {
        setPositionX(kRightX);
        setScaleX(2.0f);
        setVisible(true);
    } else if (side == kDzIndicatorHidden) {
        hide();
    }
}

void dzWarningIndicator::hide()
{
    side = kDzIndicatorHidden;
    setVisible(false);
}

void dzWarningIndicator::update(float /*dt*/)
{
    if (trackedNode) {
        setPositionY(trackedNode->getPositionY());
    }
}

void dzWarningIndicator::setRemoved(bool isRemoved)
{
    if (isRemoved) {
        clearTrackedNode();
    }
    dzSpriteEntity::setRemoved(isRemoved);
}
