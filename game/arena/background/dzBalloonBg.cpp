/*
 * Moves a balloon sprite by hand through update, which its owner calls. Each step wraps the
 * balloon back down once it passes the top, sways it sideways with the sine of the summed time
 * scaled by its climb, and slows the climb until it drops below 1. It also leans the balloon by
 * the angle of its velocity.
 */
#include "game/arena/background/dzBalloonBg.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/SpriteFrameCache.h"

#include <cmath>

namespace {

constexpr const char* kBalloonFrame = "TVL_balloonBg.png";
constexpr float kClimbRate = 5.0f;
constexpr float kSlowestClimb = 1.0f;
// The climb loses 1/5 unit per second every second.
constexpr float kClimbLoss = 5.0f;
constexpr float kDegreesPerRadian = 57.29578f;
// Sideways drift counts a twentieth against the climb in the lean.
constexpr float kLeanScale = 20.0f;

} // namespace

dzBalloonBg* dzBalloonBg::create()
{
    auto* balloon = new dzBalloonBg();
    if (!balloon->init()) {
        delete balloon;
        return nullptr;
    }
    balloon->autorelease();
    return balloon;
}

dzBalloonBg::~dzBalloonBg() = default;

bool dzBalloonBg::init()
{
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBalloonFrame)
        || !initWithSpriteFrameName(kBalloonFrame)) {
        engine::logMessage("dzBalloonBg: no sprite frame '%s'; no balloon", kBalloonFrame);
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    velocity = engine::Vec2(0.0f, kClimbRate);
    clock = 0.0f;
    return true;
}

void dzBalloonBg::update(float dt)
{
    // The wrap is checked before moving, so the balloon may end one step above 250 and is moved
    // down on the next step.
    if (getPositionY() > kTopY) {
        setPositionY(kRestartY);
    }
    clock += dt;
    velocity.x = std::sin(clock) * velocity.y;
    // Losing dt / 5 per step takes the climb from 5 to 1 in 20 s of summed time.
    velocity.y -= dt / kClimbLoss;
    if (velocity.y < kSlowestClimb) {
        velocity.y = kClimbRate;
    }
    setPosition(getPositionX() + velocity.x * dt, getPositionY() + velocity.y * dt);
    // Sideways speed is divided by 20 before the angle is taken: vx 2 and vy 4 give atan2(0.1, 4),
    // about 1.4 degrees.
    setRotation(std::atan2(velocity.x / kLeanScale, velocity.y) * kDegreesPerRadian);
}
