/*
 * Implements an icicle nail, a sprite with a physics body taken from the world that stays inactive
 * until setActive(true). update runs a small state machine: flying, then stuck, then melting, then
 * removed. While it flies, each step maps its position to a grid cell. A solid cell calls
 * stickInto, which snaps the body in place and adds a damp child and a freeze effect in the
 * parent. When stuckClock passes lifeTime, startMelting plays a melt animation tagged kMeltTag.
 * Once that animation ends, the nail is flagged removed, and a destroyed stuck cell removes it
 * sooner.
 */
#include "game/traps/nails/dzTrapProjectileNail.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/grid/dzGridCell.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

constexpr const char* kNailFrame = "TVL_nailgun_nail_001.png";
constexpr const char* kDampFrame = "TVL_icicle_damp_01.png";
constexpr const char* kSideFrame = "TVL_icicle_freeze_side_01.png";
constexpr const char* kDampName = "damp";
constexpr float kDegreesPerRadian = 180.0f / static_cast<float>(M_PI);
// The half size of the box once stuck, which replaces the 1 x 1 flying box.
constexpr float kStuckHalfWidth = 5.0f;
constexpr float kStuckHalfHeight = 20.0f;
constexpr float kStuckLift = 13.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr int32_t kFreezeZ = 44;

} // namespace

dzTrapProjectileNail* dzTrapProjectileNail::create(
    const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* world, float speed, float lifeTime)
{
    auto* nail = new dzTrapProjectileNail();
    if (!nail->initNail(position, direction, world, speed, lifeTime)) {
        delete nail;
        return nullptr;
    }
    nail->autorelease();
    return nail;
}

bool dzTrapProjectileNail::initNail(const engine::Vec2& position, const engine::Vec2& direction,
    gbxWorld* physicsWorld, float speed, float life)
{
    if (!physicsWorld) {
        engine::logMessage("dzTrapProjectileNail: no physics world; no nail");
        return false;
    }
    // The frame is looked up first, so a missing frame fails init before any set-up.
    if (!findFrame(kNailFrame) || !initWithFrameName(kNailFrame, physicsWorld)) {
        return false;
    }
    setTag(kDzTrapTypeNailgun);
    lifeTime = life;
    gbxMovableObject* nailBody = physicsWorld->acquireBody();
    // A 1 x 1 body with no gravity, damping or grid collision keeps velocity = direction * speed
    // and passes through cells; update finds the hit by grid lookup instead.
    nailBody->reset(1.0f, 1.0f, 1.0f);
    nailBody->velocity = direction * speed;
    nailBody->gravityEnabled = false;
    nailBody->dampingEnabled = false;
    nailBody->collidesWithGrid = false;
    // The body sleeps while the gun holds the nail; setActive(true) wakes it.
    nailBody->active = false;
    setBody(nailBody);
    setSplashSize(kSplashSize);
    setPosition(position);
    dzArenaServices::get().playAnimation(
        this, "TVL_nail_shine", true, engine::Node::INVALID_TAG, false, 0.0f);
    // The angle is atan2(x, y) in degrees plus 180. Direction (0, 1) gives 0 + 180 = 180, and (0,
    // -1) gives 180 + 180 = 360, which startMelting reads as a nail fired down.
    setRotation(std::atan2(direction.x, direction.y) * kDegreesPerRadian + 180.0f);
    return true;
}

void dzTrapProjectileNail::setActive(bool isActive)
{
    // Only true touches the body; false is passed on to the base alone.
    if (isActive && body) {
        body->active = true;
    }
    dzTrapProjectile::setActive(isActive);
}

bool dzTrapProjectileNail::overlaps(dzSpriteEntity* other)
{
    // A melting nail kills nobody.
    return state != kMelting && dzTrapProjectile::overlaps(other);
}

void dzTrapProjectileNail::setRemoved(bool isRemoved)
{
    // The freeze effect is a child of the parent, not of the nail, so it has to be taken off by
    // hand.
    dzTrapProjectile::setRemoved(isRemoved);
    if (isRemoved && freezeEffect) {
        freezeEffect->removeFromParent();
        freezeEffect = nullptr;
    }
}

void dzTrapProjectileNail::onEnter()
{
    dzTrapProjectile::onEnter();
    // An existing listener means this nail is already registered, so it is not added twice.
    if (gridCellListener) {
        return;
    }
    gridCellListener = engine::EventListenerCustom::create(
        "event_grid_cell_destroyed", [this](engine::EventCustom* event) { onGridCellDestroyed(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(gridCellListener, this);
}

void dzTrapProjectileNail::onExit()
{
    dzTrapProjectile::onExit();
    if (gridCellListener) {
        getEventDispatcher()->removeEventListener(gridCellListener);
        gridCellListener = nullptr;
    }
}

void dzTrapProjectileNail::onGridCellDestroyed(engine::EventCustom* event)
{
    const auto* cell = static_cast<const dzGridCell*>(event->getUserData());
    // stuckCell stays -1 until the nail sticks, so a flying nail ignores destroyed cells.
    if (cell && stuckCell != -1 && cell->index == stuckCell) {
        setRemoved(true);
    }
}

void dzTrapProjectileNail::update(float dt)
{
    switch (state) {
    case kFlying: {
        // A held nail rides the gun's muzzle, which can lie over a platform
        // near the bottom rail: only a released nail sticks.
        const gbxGrid* grid = world ? world->grid : nullptr;
        // No test is done while inactive (still held), without a body or grid, or with zero-sized
        // cells, which would divide by zero.
        if (!active || !body || !grid || grid->cellWidth <= 0 || grid->cellHeight <= 0) {
            break;
        }
        // Integer division gives the cell; for example, with origin 0 and cells 32 wide, x = 100
        // gives column 3.
        const int32_t col = (static_cast<int32_t>(getPositionX()) - grid->originX) / grid->cellWidth;
        const int32_t row = (static_cast<int32_t>(getPositionY()) - grid->originY) / grid->cellHeight;
        if (col >= 0 && row >= 0 && col < grid->cols && row < grid->rows
            && grid->getCellValue(col, row) >= kGbxCellSolid) {
            stickInto(grid, col, row);
        }
        // A nail that did not stick stops here; one that stuck falls through to the stuck case.
        if (state != kStuck) {
            break;
        }
        // The sticking step already counts towards the life time.
        [[fallthrough]];
    }
    case kStuck:
        // The clock is compared before dt is added, so melting starts one step after the clock
        // first passes lifeTime.
        if (stuckClock > lifeTime) {
            startMelting();
        }
        stuckClock += dt;
        break;
    case kMelting:
        // The melt animation carries kMeltTag; once it has finished and is gone, the nail is
        // flagged removed.
        if (!getActionByTag(kMeltTag)) {
            setRemoved(true);
        }
        break;
    default:
        break;
    }
    dzTrapProjectile::update(dt);
}

void dzTrapProjectileNail::stickInto(const gbxGrid* grid, int32_t col, int32_t row)
{
    // w is +1 for a falling nail and -1 for a rising one; the nail is then placed 13 points above
    // or below the cell centre.
    const float w = body->velocity.y < 0.0f ? 1.0f : -1.0f;
    // The flat index is row * cols + col, e.g. col 4, row 2 with 30 columns gives 64;
    // onGridCellDestroyed compares this with the destroyed cell's index.
    stuckCell = row * grid->cols + col;
    state = kStuck;

    // The child is named so startMelting can find it again.
    engine::Sprite* damp = createFrameSprite(kDampFrame);
    damp->setName(kDampName);
    damp->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    damp->setPosition(6.0f, 20.0f);
    damp->setRotation(0.0f);
    addChild(damp);
    dzArenaServices::get().playAnimation(
        damp, "TVL_icicle_damp", true, engine::Node::INVALID_TAG, false, 0.0f);

    // This is the cell centre, truncated, e.g. row 2 with height 31 and origin 0 gives trunc(62 +
    // 15.5) = 77.
    const float cellCentreY = std::trunc(static_cast<float>(row * grid->cellHeight) + grid->cellHeight / 2.0f)
        + static_cast<float>(grid->originY);
    if (!freezeEffect) {
        addFreezeEffect(grid, col, cellCentreY);
    }

    // The body gets the stuck box and is put to sleep, so physics stops moving it; body, box and
    // sprite then share one point.
    body->box.halfSize = engine::Vec2(kStuckHalfWidth, kStuckHalfHeight);
    body->active = false;
    const engine::Vec2 place(getPositionX(), cellCentreY - kStuckLift * w);
    body->position = place;
    body->box.centre = place;
    setPosition(place);
    dzArenaServices::get().playEvent("event:/Traps/nailgun/hit_ground");
}

void dzTrapProjectileNail::addFreezeEffect(const gbxGrid* grid, int32_t col, float cellCentreY)
{
    // The effect lives in the parent, so without a parent none is made and freezeEffect stays
    // null.
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    freezeEffect = createFrameSprite(kDampFrame);
    freezeEffect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    freezeEffect->setPosition(getPositionX() + 1.0f, cellCentreY);
    freezeEffect->setScale(2.0f);
    freezeEffect->setRotation(0.0f);
    parent->addChild(freezeEffect, kFreezeZ);

    // Neighbours by flat index; past either end of the array counts as open.
    const int32_t count = grid->cols * grid->rows;
    const auto solidAt = [grid, count](int32_t index) {
        return index >= 0 && index < count && grid->cells[static_cast<size_t>(index)] >= kGbxCellSolid;
    };
    const bool leftSolid = solidAt(stuckCell - 1);
    const bool rightSolid = solidAt(stuckCell + 1);
    dzArenaServices& services = dzArenaServices::get();
    // With solid cells on both sides, the full freeze animation plays at the nail's x.
    if (leftSolid && rightSolid) {
        services.playAnimation(
            freezeEffect, "TVL_icicle_freeze", false, engine::Node::INVALID_TAG, false, 0.0f);
        return;
    }
    // Otherwise the side frame is used, at scale 2, mirrored (-2) unless the left side is solid,
    // and moved to the cell's centre x.
    freezeEffect->setScaleX(leftSolid ? 2.0f : -2.0f);
    if (engine::SpriteFrame* frame = findFrame(kSideFrame)) {
        freezeEffect->setSpriteFrame(frame);
    }
    services.playAnimation(
        freezeEffect, "TVL_icicle_freeze_side", false, engine::Node::INVALID_TAG, false, 0.0f);
    freezeEffect->setPosition(std::trunc(static_cast<float>(col * grid->cellWidth) + grid->cellWidth / 2.0f)
            + static_cast<float>(grid->originX),
        cellCentreY);
}

void dzTrapProjectileNail::startMelting()
{
    state = kMelting;
    // The damp's loop is stopped, then it fades out over one second.
    engine::Node* damp = getChildByName(kDampName);
    if (damp) {
        damp->stopAllActions();
        damp->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    }
    const char* melt = "TVL_icicle_melt_up";
    // A nail fired down (rotation 360) is anchored at its top and raised 32 points, with the damp
    // raised 16, and it melts downward; every other nail melts upward.
    if (getRotation() >= 360.0f) {
        setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        setPosition(getPosition() + engine::Vec2(0.0f, 32.0f));
        if (damp) {
            damp->setPositionY(damp->getPositionY() + 16.0f);
        }
        melt = "TVL_icicle_melt_down";
    }
    // Stopping all actions ends the shine loop, so only the tagged melt animation runs, and update
    // can see when it is done.
    stopAllActions();
    dzArenaServices::get().playAnimation(this, melt, false, kMeltTag, false, 0.0f);
    // The freeze effect fades as well; setRemoved takes it off the parent later.
    if (freezeEffect) {
        freezeEffect->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    }
}
