/*
 * Runs a shredder blade through the states kFlying, kSpinningUp, kRolling and kFading. It flies
 * straight until its cell is solid, settles beside that cell and turns along it, spins up in
 * place, then rolls along the surface and turns round corners. When its roll time runs out, it
 * fades and flags itself removed. While in the scene it listens for destroyed grid cells, and it
 * is removed when its ground cell goes. The ground sound's handle is kept and stopped on fading,
 * on exit and in the destructor.
 */
#include "game/traps/shredder/dzTrapPojectileShredder.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/traps/projectiles/dzWarningIndicator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBladeFrame = "TVL_shredder_blade.png";
constexpr const char* kDustFrame = "TVL_emptyPixel.png";
constexpr float kDegreesPerRadian = 180.0f / static_cast<float>(M_PI);
constexpr float kBodySize = 32.0f;

} // namespace

dzTrapPojectileShredder* dzTrapPojectileShredder::create(const engine::Vec2& position,
    const engine::Vec2& direction, gbxWorld* world, float spinUpTime, float shootSpeed, float rollingSpeed)
{
    auto* blade = new dzTrapPojectileShredder();
    if (!blade->initBlade(position, direction, world, spinUpTime, shootSpeed, rollingSpeed)) {
        delete blade;
        return nullptr;
    }
    blade->autorelease();
    return blade;
}

bool dzTrapPojectileShredder::initBlade(const engine::Vec2& position, const engine::Vec2& flightDirection,
    gbxWorld* physicsWorld, float spinUp, float shoot, float rolling)
{
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileShredder: no physics world; no blade");
        return false;
    }
    if (!findFrame(kBladeFrame) || !initWithFrameName(kBladeFrame, physicsWorld)) {
        return false;
    }
    soundHandle = -1;
    // The 32-point body ignores gravity, damping and grid collision and stays off until the blade
    // is made active; update moves the blade itself.
    gbxMovableObject* bladeBody = physicsWorld->acquireBody();
    bladeBody->reset(kBodySize, kBodySize, 1.0f);
    bladeBody->gravityEnabled = false;
    bladeBody->dampingEnabled = false;
    bladeBody->collidesWithGrid = false;
    bladeBody->active = false;
    setBody(bladeBody);
    setPosition(position);
    setDrawWrapCopy(true);
    setSplashSize(kSplashSize);
    setTag(kDzTrapTypeSun);

    dust = createFrameSprite(kDustFrame);
    dust->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    dust->setPosition(7.5f, 7.5f);
    if (engine::Texture2D* texture = dust->getTexture()) {
        texture->setAliasTexParameters();
    }
    dust->setDrawWrapCopy(true);
    // The dust is shown only once rolling starts, though its animation is started now.
    dust->setVisible(false);
    addChild(dust);
    dzArenaServices::get().playAnimation(
        dust, "TVL_shredder_scooter", true, engine::Node::INVALID_TAG, false, 0.0f);

    direction = flightDirection;
    rollingSpeed = rolling;
    shootSpeed = shoot;
    spinUpTime = spinUp;
    state = kFlying;
    return true;
}

dzTrapPojectileShredder::~dzTrapPojectileShredder()
{
    stopSound();
}

void dzTrapPojectileShredder::setActive(bool isActive)
{
    // Only switches the body on; false leaves the body as it was.
    if (isActive && body) {
        body->active = true;
    }
    dzTrapProjectile::setActive(isActive);
}

bool dzTrapPojectileShredder::overlaps(dzSpriteEntity* other)
{
    return state != kFading && dzTrapProjectile::overlaps(other);
}

void dzTrapPojectileShredder::onEnter()
{
    dzTrapProjectile::onEnter();
    // Only one listener exists at a time. onExit removes it and clears the pointer, so a later
    // enter adds a fresh one. The listener captures this, so it must be removed before the blade
    // goes.
    if (!gridCellListener) {
        gridCellListener = engine::EventListenerCustom::create(
            "event_grid_cell_destroyed", [this](engine::EventCustom* event) { onGridCellDestroyed(event); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(gridCellListener, this);
    }
    showWarningIndicator();
}

void dzTrapPojectileShredder::onExit()
{
    dzTrapProjectile::onExit();
    stopSound();
    if (gridCellListener) {
        getEventDispatcher()->removeEventListener(gridCellListener);
        gridCellListener = nullptr;
    }
}

void dzTrapPojectileShredder::onGridCellDestroyed(engine::EventCustom* event)
{
    const auto* cell = static_cast<const dzGridCell*>(event->getUserData());
    if (cell && groundCell != -1 && cell->index == groundCell) {
        setRemoved(true);
    }
}

void dzTrapPojectileShredder::stopSound()
{
    if (soundHandle != -1) {
        dzArenaServices::get().stopEvent(soundHandle);
        soundHandle = -1;
    }
}

engine::Vec2 dzTrapPojectileShredder::cellOf(const gbxGrid* grid) const
{
    // Integer division: x 100 with originX 0 and cellWidth 32 gives column 3.
    const int32_t col = (static_cast<int32_t>(getPositionX()) - grid->originX) / grid->cellWidth;
    const int32_t row = (static_cast<int32_t>(getPositionY()) - grid->originY) / grid->cellHeight;
    return engine::Vec2(static_cast<float>(col), static_cast<float>(row));
}

void dzTrapPojectileShredder::update(float dt)
{
    // Spun clockwise, kept within a turn.
    float rotation = getRotation() - spin * dt;
    if (rotation < 0.0f) {
        rotation += 360.0f;
    }
    setRotation(rotation);
    if (dust) {
        dust->setRotation(-rotation);
    }
    if (!active) {
        return;
    }
    const gbxGrid* grid = world ? world->grid : nullptr;
    const bool onGrid = grid && grid->cellWidth > 0 && grid->cellHeight > 0 && grid->cols > 0;
    // States are tested in order, so a blade that lands this frame also starts spinning up in the
    // same frame. The grid checks keep cellOf from dividing by zero.
    if (state == kFlying && onGrid) {
        fly(grid, dt);
    }
    if (state == kSpinningUp) {
        spinUp(dt);
    }
    if (state == kRolling && onGrid) {
        roll(grid, dt);
    }
    if (state == kFading && !getActionByTag(kFadeTag)) {
        setRemoved(true);
    }
    dzTrapProjectile::update(dt);
}

void dzTrapPojectileShredder::fly(const gbxGrid* grid, float dt)
{
    setPosition(getPosition() + direction * shootSpeed * dt);
    currentCell = cellOf(grid);
    const auto col = static_cast<int32_t>(currentCell.x);
    const auto row = static_cast<int32_t>(currentCell.y);
    // The blade keeps flying while it is past a negative edge or over a cell below solid.
    if (getPositionX() < 0.0f || getPositionY() < 0.0f || grid->getCellValue(col, row) < kGbxCellSolid) {
        return;
    }
    const float cellMiddle = std::trunc(static_cast<float>(grid->cellHeight * row) + grid->cellHeight / 2.0f)
        + static_cast<float>(grid->originY);
    // Settles half a cell width plus one point from the cell's middle, on the side it came from.
    // From the top rail, with direction (0, -1), y becomes middle + cellWidth / 2 + 1, and the new
    // direction (-1, 0) rolls it left.
    setPositionY(cellMiddle - (grid->cellWidth / 2.0f) * direction.y - direction.y);
    lastTurnPoint = getPosition();
    direction = engine::Vec2(direction.y, 0.0f);
    dzArenaServices::get().playEvent("event:/Traps/shredder/hit_ground");
    state = kSpinningUp;
    groundCell = row * grid->cols + col;
}

void dzTrapPojectileShredder::spinUp(float dt)
{
    // Spin ramps linearly to kMaxSpin over spinUpTime and is capped there; a zero or negative
    // spinUpTime gives full spin at once.
    spin = spinUpTime > 0.0f ? std::min(spin + kMaxSpin / spinUpTime * dt, kMaxSpin) : kMaxSpin;
    // The clock is tested before it advances, so rolling starts on the frame after the clock
    // passes spinUpTime.
    if (spinUpClock > spinUpTime) {
        soundHandle = dzArenaServices::get().playEvent("event:/Traps/shredder/movement_ground");
        state = kRolling;
        spin = kMaxSpin;
        if (dust) {
            dust->setVisible(true);
        }
    }
    spinUpClock += dt;
}

void dzTrapPojectileShredder::roll(const gbxGrid* grid, float dt)
{
    setPosition(getPosition() + direction * rollingSpeed * dt);
    if (warningIndicator) {
        int32_t side = kDzIndicatorHidden;
        // Heading left near the left edge shows the right marker, and heading right near the right
        // edge shows the left one.
        if (direction.x < 0.0f && getPositionX() < kEdgeWarning) {
            side = kDzIndicatorRight;
        } else if (direction.x > 0.0f && getPositionX() > kArenaWidth - kEdgeWarning) {
            side = kDzIndicatorLeft;
        }
        warningIndicator->setSide(side);
    }

    currentCell = cellOf(grid);
    // The probed ground cell lies along the direction turned as (-y, x): rolling left, it is one
    // row lower. Columns wrap round the grid's sides.
    auto col = static_cast<int32_t>(currentCell.x - direction.y);
    const auto row = static_cast<int32_t>(currentCell.y + direction.x);
    if (col < 0) {
        col = grid->cols - 1;
    } else if (col > grid->cols - 1) {
        col = 0;
    }
    if (dust) {
        dust->setRotation(
            -getRotation() - (180.0f - std::atan2(-direction.y, direction.x) * kDegreesPerRadian));
    }
    // Without ground for more than turnDistance since the last turn, the blade turns towards the
    // missing ground. Rolling left off a ledge, it heads (0, -1), and its probe becomes the
    // ledge's side, one column higher.
    if (grid->getCellValue(col, row) >= kGbxCellSolid) {
        groundCell = row * grid->cols + col;
    } else if (getPosition().getDistance(lastTurnPoint) > turnDistance) {
        direction = engine::Vec2(-direction.y, direction.x);
        lastTurnPoint = getPosition();
    }

    // Tested before the clock advances. The fade is tagged so that update can see when it has
    // ended.
    if (rollClock > rollTime) {
        engine::Action* fade = engine::FadeTo::create(kFadeSeconds, 0);
        fade->setTag(kFadeTag);
        runAction(fade);
        stopSound();
        state = kFading;
    }
    rollClock += dt;
}
