/*
 * Runs a gattler bullet's life. initBullet takes a body from the physics world, with no gravity or
 * damping and a single force of direction times speed, and registers itself as the body's
 * delegate. While the bullet is flying, update turns the sprite along its velocity and checks
 * whether its centre lies in a solid cell. willCollideWithCell pins it to the face of the cell it
 * hits and starts the ricochet under kHitActionTag. Once in kHit, update removes the bullet as
 * soon as no action with that tag remains.
 */
#include "game/traps/gattler/dzTrapPojectileBullet.h"

#include "engine/foundation/Log.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxAABB.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

constexpr const char* kBulletFrame = "TVL_gattler_bullet_01.png";
constexpr float kSplashSize = 5.0f;
constexpr float kHalfCell = 16.0f;
constexpr float kShakeSeconds = 0.6f;
constexpr int32_t kShakeAmplitude = 2;
constexpr float kDegreesPerRadian = 180.0f / static_cast<float>(M_PI);

// Bounds are tested first, so a cell outside the grid counts as open and is never read.
bool solidCell(const gbxGrid* grid, int32_t col, int32_t row)
{
    return col >= 0 && row >= 0 && col < grid->cols && row < grid->rows
        && grid->getCellValue(col, row) >= kGbxCellSolid;
}

} // namespace

dzTrapPojectileBullet* dzTrapPojectileBullet::create(
    gbxWorld* world, float speed, const engine::Vec2& position, const engine::Vec2& direction)
{
    auto* bullet = new dzTrapPojectileBullet();
    if (!bullet->initBullet(world, speed, position, direction)) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

bool dzTrapPojectileBullet::initBullet(
    gbxWorld* physicsWorld, float speed, const engine::Vec2& position, const engine::Vec2& direction)
{
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileBullet: no physics world; no bullet");
        return false;
    }
    // Both the frame lookup and the init must succeed, or create deletes the bullet.
    if (!findFrame(kBulletFrame) || !initWithFrameName(kBulletFrame, physicsWorld)) {
        return false;
    }
    setSplashSize(kSplashSize);
    gbxMovableObject* bulletBody = physicsWorld->acquireBody();
    bulletBody->reset(1.0f, 1.0f, 1.0f);
    bulletBody->gravityScale = 0.0f;
    bulletBody->dampingEnabled = false;
    bulletBody->collidesWithGrid = true;
    bulletBody->force = direction * speed;
    bulletBody->delegate = this;
    setBody(bulletBody);
    setTag(kDzTrapTypeGattler);
    setPosition(position);
    return true;
}

void dzTrapPojectileBullet::update(float dt)
{
    dzTrapProjectile::update(dt);
    if (state == kFlying) {
        if (!body) {
            return;
        }
        // atan2 takes (x, y) here, giving the angle from the y axis. A velocity of (0, v) gives 0
        // + 180 = 180 degrees.
        setRotation(std::atan2(body->velocity.x, body->velocity.y) * kDegreesPerRadian + 180.0f);
        const gbxGrid* grid = world ? world->grid : nullptr;
        // Without a grid, or with a zero cell size, the inside-cell test is skipped rather than
        // dividing by zero.
        if (!grid || grid->cellWidth <= 0 || grid->cellHeight <= 0) {
            return;
        }
        const int32_t col = (static_cast<int32_t>(getPositionX()) - grid->originX) / grid->cellWidth;
        const int32_t row = (static_cast<int32_t>(getPositionY()) - grid->originY) / grid->cellHeight;
        // The bullet is already inside a solid cell, so no ricochet action is started. The next
        // update finds no tagged action and removes it.
        if (solidCell(grid, col, row)) {
            if (entityWorld && entityWorld->startShake) {
                entityWorld->startShake(kShakeSeconds, kShakeAmplitude);
            }
            state = kHit;
        }
    } else if (!getActionByTag(kHitActionTag)) {
        setRemoved(true);
    }
}

void dzTrapPojectileBullet::willCollideWithCell(gbxMovableObject* contactBody, gbxGrid* grid,
    const gbxAABB& cellBox, const gbxContact& contact, int32_t col, int32_t row)
{
    // Only the first contact counts; later ones find the state kHit.
    if (state != kFlying || !grid) {
        return;
    }
    // The cell centre is pushed 16 out along the normal. A normal of (0, 1) on a cell centred at
    // (48, 48) gives (48, 64).
    engine::Vec2 impact = cellBox.centre + contact.normal * kHalfCell;
    // On a top or bottom face the bullet keeps its x, unless a side neighbour is open; then it
    // moves 9 in from that edge. If both sides are open, the right edge wins because it is checked
    // last.
    if (contact.normal.x == 0.0f) {
        impact.x = getPositionX();
        if (!solidCell(grid, col - 1, row)) {
            impact.x = cellBox.centre.x - cellBox.halfSize.x + kEdgeInset;
        }
        if (!solidCell(grid, col + 1, row)) {
            impact.x = cellBox.centre.x + cellBox.halfSize.x - kEdgeInset;
        }
    }
    if (contact.normal.y == 0.0f) {
        impact.y = getPositionY();
    }
    // Position and box centre are set together so they agree. Zero velocity and no grid collisions
    // hold the bullet in place.
    contactBody->position = impact;
    contactBody->box.centre = impact;
    contactBody->velocity = engine::Vec2::ZERO;
    contactBody->collidesWithGrid = false;

    dzArenaServices& services = dzArenaServices::get();
    services.playEvent("event:/Traps/gattler/hit_ground");
    if (engine::SpriteFrame* frame = findFrame("TVL_gattler_ricochet_01.png")) {
        setSpriteFrame(frame);
    }
    services.playAnimation(this, "TVL_gattler_platform_hit", false, kHitActionTag, false, 0.0f);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // A normal of (0, 1) gives 0 degrees and (1, 0) gives 90, so the bottom-anchored ricochet
    // stands out of the face.
    setRotation(90.0f - std::atan2(contact.normal.y, contact.normal.x) * kDegreesPerRadian);
    state = kHit;
}
