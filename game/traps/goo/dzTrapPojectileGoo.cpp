/*
 * Runs a goo ball from flying through stuck and fading to removed, all inside update. When the
 * body reports onGround, land() snaps the ball onto a solid cell under its feet, widens its box,
 * deactivates the body and stores the cell index. While stuck, the ball loops a drip animation,
 * goes at once if its cell's value becomes kDestroyedCell, and after stickTime runs a tagged fade.
 * In the fading state it is removed once the fade ends. overlaps and getSlowFactor make it slow
 * players only after it has landed.
 */
#include "game/traps/goo/dzTrapPojectileGoo.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

constexpr const char* kBallFrame = "TVL_goo_ball.png";
constexpr float kSplashSize = 5.0f;
constexpr float kBodyDamping = 0.96f;
constexpr float kBallHeight = 10.0f;
constexpr float kStuckHalfWidth = 16.0f;
constexpr float kStuckHalfHeight = 10.0f;
constexpr float kStuckRise = 13.0f;
constexpr float kFeetReach = 32.0f;
// The value a platform cell takes once it is destroyed.
constexpr int32_t kDestroyedCell = 1;

bool inGrid(const gbxGrid* grid, int32_t col, int32_t row)
{
    return col >= 0 && row >= 0 && col < grid->cols && row < grid->rows;
}

} // namespace

dzTrapPojectileGoo* dzTrapPojectileGoo::create(
    gbxWorld* world, float drag, const engine::Vec2& position, const engine::Vec2& direction)
{
    auto* ball = new dzTrapPojectileGoo();
    if (!ball->initGoo(world, drag, position, direction)) {
        delete ball;
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

bool dzTrapPojectileGoo::initGoo(
    gbxWorld* physicsWorld, float ballDrag, const engine::Vec2& position, const engine::Vec2& direction)
{
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileGoo: no physics world; no ball");
        return false;
    }
    if (!findFrame(kBallFrame) || !initWithFrameName(kBallFrame, physicsWorld)) {
        return false;
    }
    drag = ballDrag;
    setSplashSize(kSplashSize);
    setTag(kDzTrapTypeGoo);
    gbxMovableObject* ballBody = physicsWorld->acquireBody();
    ballBody->reset(1.0f, kBallHeight, 1.0f);
    // The force is the direction scaled by 1200, so a lean of (0.15, -1) gives (180, -1200).
    ballBody->force = direction * kSpitSpeed;
    ballBody->damping = kBodyDamping;
    setBody(ballBody);
    setPosition(position);
    return true;
}

void dzTrapPojectileGoo::land()
{
    // The state becomes stuck even when no solid cell is found. The ball then stays where it
    // touched down, with no splash, and update starts the drip straight away.
    state = kStuck;
    dzArenaServices::get().playEvent("event:/Traps/goo/hit_ground");
    const gbxGrid* grid = world ? world->grid : nullptr;
    if (!grid || grid->cellWidth <= 0 || grid->cellHeight <= 0) {
        return;
    }
    const int32_t col = (static_cast<int32_t>(getPositionX()) - grid->originX) / grid->cellWidth;
    // The row is read 32 below the ball's centre. With an origin of 0 and a cell height of 32, y
    // 80 gives row 1.
    const int32_t row
        = (static_cast<int32_t>(getPositionY() - kFeetReach) - grid->originY) / grid->cellHeight;
    // Tries the cell below, then left of it, then right; the first solid one wins.
    for (const int32_t tried : { col, col - 1, col + 1 }) {
        // Outside the grid no cell is kept, so the ball never answers for
        // another row's cell.
        cell = inGrid(grid, tried, row) ? row * grid->cols + tried : -1;
        if (cell == -1 || grid->getCellValue(tried, row) < kGbxCellSolid) {
            continue;
        }
        // Cell centre, truncated, plus the origin, then 13 higher in y. Column 3 and row 1 with
        // 32-unit cells and a 0 origin give (112, 61).
        const engine::Vec2 place(
            std::trunc(static_cast<float>(tried * grid->cellWidth) + grid->cellWidth / 2.0f)
                + static_cast<float>(grid->originX),
            std::trunc(static_cast<float>(row * grid->cellHeight) + grid->cellHeight / 2.0f)
                + static_cast<float>(grid->originY) + kStuckRise);
        // The box widens to 32 by 20, so the stuck ball covers the cell's width for overlaps.
        body->box.halfSize = engine::Vec2(kStuckHalfWidth, kStuckHalfHeight);
        body->position = place;
        body->box.centre = place;
        body->active = false;
        setPosition(place);
        dzArenaServices::get().playAnimation(this, "TVL_goo_splash", false, kActionTag, false, 0.0f);
        return;
    }
}

void dzTrapPojectileGoo::update(float dt)
{
    switch (state) {
    case kFlying:
        if (body && body->onGround) {
            land();
        }
        break;
    case kStuck: {
        // The drip shares kActionTag with the splash, so it starts only once the splash is over.
        if (!getActionByTag(kActionTag)) {
            dzArenaServices::get().playAnimation(this, "TVL_goo_drup", true, kActionTag, false, 0.0f);
        }
        const gbxGrid* grid = world ? world->grid : nullptr;
        // The index is bounds-checked before it reads the flat cells array directly.
        if (grid && cell >= 0 && cell < grid->cols * grid->rows
            && grid->cells[static_cast<size_t>(cell)] == kDestroyedCell) {
            setRemoved(true);
        }
        // The clock is checked before it is advanced, so the fade starts on the first frame after
        // stickTime has passed.
        if (stuckClock > stickTime) {
            state = kFading;
            // Stopping the drip first leaves the fade as the only tagged action that the fading
            // state waits for.
            stopAllActions();
            engine::Action* fade = engine::FadeTo::create(kFadeSeconds, 0);
            fade->setTag(kActionTag);
            runAction(fade);
        }
        stuckClock += dt;
        break;
    }
    case kFading:
        if (!getActionByTag(kActionTag)) {
            setRemoved(true);
        }
        break;
    default:
        break;
    }
    dzTrapProjectile::update(dt);
}

bool dzTrapPojectileGoo::overlaps(dzSpriteEntity* other)
{
    // A ball in flight never overlaps, so it cannot hit a player in mid-air.
    return state != kFlying && dzTrapProjectile::overlaps(other);
}
