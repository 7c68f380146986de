/*
 * Builds a Ferris wheel from frames: the rim and spokes go on one node, the cabins on a second
 * node, and the stand directly on the wheel. update advances an angle and turns both nodes by the
 * same stepped rotation. Each cabin is turned back by that amount so it keeps hanging upright.
 */
#include "game/arena/background/dzPherrisWheel.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/background/dzSceneryParts.h"

#include <cmath>
#include <numbers>

namespace {

constexpr const char* kOwner = "dzPherrisWheel";
// Together with kStepsPerDegree this gives 20 / 5 = 4 degrees of shown rotation per second.
constexpr float kAngleRate = 20.0f;
// The shown rotation moves in fifths of the angle's whole steps.
constexpr float kStepsPerDegree = 5.0f;
// 12 cabins at 30 degrees apart fill exactly 360 degrees.
constexpr float kCabinStep = 30.0f;

} // namespace

dzPherrisWheel* dzPherrisWheel::create()
{
    auto* wheel = new dzPherrisWheel();
    if (!wheel->init()) {
        delete wheel;
        return nullptr;
    }
    wheel->autorelease();
    return wheel;
}

dzPherrisWheel::~dzPherrisWheel() = default;

bool dzPherrisWheel::init()
{
    if (!Node::init()) {
        return false;
    }
    angle = 0.0f;
    wheelNode = engine::Node::create();
    addChild(wheelNode);
    if (engine::Sprite* rim = dzScenerySprite(kOwner, "TVL_pherrisWheel_circle.png")) {
        rim->setPosition(0.0f, 0.0f);
        wheelNode->addChild(rim);
    }
    cabinNode = engine::Node::create();
    addChild(cabinNode);
    // The stand hangs down from the hub, in front of rim and cabins.
    if (engine::Sprite* stand = dzScenerySprite(kOwner, "TVL_pherrisWheel_stand.png", true)) {
        // The stand is anchored at its top centre, 6 points above the hub. Its sprite asks for
        // pixel filtering.
        stand->setPosition(0.0f, 6.0f);
        stand->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        addChild(stand);
    }
    // Cabins go round anticlockwise while the spokes' rotation turns
    // clockwise, so spoke a points at cabin 360 - a.
    for (int step = 0; step < kCabins; ++step) {
        const float degrees = static_cast<float>(step) * kCabinStep;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        if (engine::Sprite* cabin = dzScenerySprite(kOwner, "TVL_pherrisWheel_cabin.png")) {
            cabin->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            // Step 3 is 90 degrees, so that cabin sits at (55 cos 90°, 55 sin 90°) = (0, 55).
            cabin->setPosition(kRadius * std::cos(radians), kRadius * std::sin(radians));
            cabinNode->addChild(cabin);
        }
        if (engine::Sprite* spoke = dzScenerySprite(kOwner, "TVL_pherrisWheel_line.png")) {
            spoke->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            spoke->setRotation(degrees);
            spoke->setPosition(0.0f, 0.0f);
            wheelNode->addChild(spoke);
        }
    }
    return true;
}

void dzPherrisWheel::update(float dt)
{
    angle += dt * kAngleRate;
    // Rounding the angle up before dividing makes the rotation move in 0.2-degree jumps. For
    // example, angle 7.3 becomes ceil 8, and 8 / 5 gives 1.6 degrees.
    const float rotation = std::ceil(angle) / kStepsPerDegree;
    wheelNode->setRotation(rotation);
    cabinNode->setRotation(rotation);
    for (engine::Node* cabin : cabinNode->getChildren()) {
        // cabinNode receives only cabins in init, so every child here is a cabin. Giving each
        // cabin the opposite rotation cancels its parent's turn.
        cabin->setRotation(-rotation);
    }
}
