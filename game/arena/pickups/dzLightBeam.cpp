/*
 * Moves a spotlight across the arena and rebuilds its light as strips. update moves x by moveSpeed
 * and bounces it at the sides. It may reverse the direction at random after drifting more than
 * minMoveDistance from anchorX, or when moveClock reaches moveInterval. It then calls buildStrips
 * and draws the sprite at ceil(x). buildStrips raycasts one column per point across the width and
 * begins a new strip wherever the hit height changes, reusing strip sprites by index. overlaps
 * tests a player's position only against the strips the last build made visible.
 */
#include "game/arena/pickups/dzLightBeam.h"

#include "engine/foundation/math/AffineTransform.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

constexpr const char* kStripFrame = "TVL_spotlight_lightray.png";
// Just above the top edge, so the light starts at y 640.
constexpr float kHangY = 641.0f;

} // namespace

dzLightBeam* dzLightBeam::create(const engine::Vec2& position, gbxWorld* world)
{
    auto* beam = new dzLightBeam();
    if (!beam->initWithPosition(position, world)) {
        delete beam;
        return nullptr;
    }
    beam->autorelease();
    return beam;
}

bool dzLightBeam::initWithPosition(const engine::Vec2& position, gbxWorld* physicsWorld)
{
    if (!initWithFrameName("TVL_emptyPixel.png", physicsWorld)) {
        return false;
    }
    type = kDzPickupLightBeam;
    // The height is fixed whatever position.y is; only the x of the position is used.
    setPosition(position.x, kHangY);
    setScale(1.0f);
    x = anchorX = position.x;
    moveSpeed = 100.0f;
    minMoveDistance = 10.0f;
    moveInterval = 0.5f;
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    if (engine::SpriteFrame* frame = findFrame(kStripFrame)) {
        stripRect = frame->getRect();
    } else {
        // Fallback texture: 1 point wide and kTop tall.
        stripRect = engine::Rect(0.0f, 0.0f, 1.0f, kTop);
    }
    return true;
}

engine::Sprite* dzLightBeam::getStrip(size_t index)
{
    if (index < strips.size()) {
        return strips[index];
    }
    // New strips are anchored at their top-left on the beam's top (y 0), so their height reaches
    // downward.
    engine::Sprite* strip = createDecoration(kStripFrame);
    strip->setTextureRect(stripRect);
    strip->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    strip->setPositionY(0.0f);
    addChild(strip);
    strips.push_back(strip);
    return strip;
}

void dzLightBeam::move(float dt)
{
    const float half = width / 2.0f;
    // Starts from the drawn position, which update rounded up, not from the stored x.
    x = getPositionX() + moveSpeed * dt;
    // Keeps the whole band inside the arena; the speed flips sign at either side.
    if (x > kArenaWidth - half) {
        x = kArenaWidth - half;
        moveSpeed = -moveSpeed;
    }
    if (x < half) {
        x = half;
        moveSpeed = -moveSpeed;
    }
}

void dzLightBeam::maybeTurn()
{
    anchorX = x;
    moveClock = 0.0f;
    // A one-in-four chance of reversing; anchorX and moveClock restart either way.
    if (dzArenaServices::get().random() % 4 == 1) {
        moveSpeed = -moveSpeed;
    }
}

void dzLightBeam::buildStrips()
{
    for (engine::Sprite* strip : strips) {
        strip->setVisible(false);
    }
    visibleStrips = 0;
    const float half = width / 2.0f;
    engine::Sprite* current = nullptr;
    int segmentStart = 0;
    float previousHit = 0.0f;
    // Columns run from -half up to just under half, relative to x. For example, width 4 gives i =
    // -2, -1, 0, 1.
    for (int i = static_cast<int>(-half); static_cast<float>(i) < half; ++i) {
        const float columnX = std::ceil(x + static_cast<float>(i));
        // Without a world every column hits 0, so a single strip reaches the bottom.
        const float hit = world
            ? world->raycast(engine::Vec2(columnX, kTop), engine::Vec2(columnX, 0.0f), kRayStep).y
            : 0.0f;
        // A column with the same floor as the previous one extends the current strip.
        if (current && hit == previousHit) {
            continue;
        }
        if (current) {
            // Stretches the finished strip across the columns since its start; a strip begun at -2
            // and closed at 1 is scaled to about 3.
            current->setScaleX(std::ceil(static_cast<float>(i - segmentStart)) + 0.01f);
        }
        current = getStrip(visibleStrips++);
        current->setPositionX(static_cast<float>(i));
        // A hit at y 100 gives a strip 540 tall, reaching from 640 down to 100.
        stripRect.size.height = kTop - hit;
        current->setTextureRect(stripRect);
        current->setVisible(true);
        segmentStart = i;
        previousHit = hit;
    }
    if (current) {
        // The last strip runs to the right edge of the band.
        current->setScaleX(std::ceil(half - static_cast<float>(segmentStart)));
    }
}

void dzLightBeam::update(float dt)
{
    move(dt);
    // Both checks can call maybeTurn in the same step.
    if (std::fabs(x - anchorX) > minMoveDistance) {
        maybeTurn();
    }
    if (moveClock >= moveInterval) {
        maybeTurn();
    } else {
        moveClock += dt;
    }
    buildStrips();
    // The beam is drawn on a whole-point x, and move reads it back from here next step.
    setPositionX(std::ceil(x));
}

bool dzLightBeam::overlaps(dzSpriteEntity* other)
{
    if (!other || removed || other->removed) {
        return false;
    }
    // Arena coordinates through the beam's own transform: the layer's shake
    // moves the drawing, not the light.
    const engine::Vec2 inBeam
        = engine::PointApplyAffineTransform(other->getPosition(), getParentToNodeAffineTransform());
    // Only the strips shown this step are tested; hidden leftover strips are ignored.
    for (size_t i = 0; i < visibleStrips; ++i) {
        engine::Sprite* strip = strips[i];
        const engine::Vec2 inStrip
            = engine::PointApplyAffineTransform(inBeam, strip->getParentToNodeAffineTransform());
        const engine::Size& size = strip->getContentSize();
        // In strip-local coordinates the strip's x scale is undone, so its content rectangle
        // covers the whole stretched strip.
        if (engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inStrip)) {
            return true;
        }
    }
    return false;
}
