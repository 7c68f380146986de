/*
 * Moves one body against the grid cells for one step. collideWithGrid sweeps the box from the
 * position to where the velocity would take it, brackets the walk with beginStep and endStep, and
 * gbxGrid::collideBody calls collideWithCell for each covered cell. Each cell that counts becomes
 * a contact, and resolveContact edits velocity, correction and onGround, which gbxWorld then turns
 * into movement.
 */
#include "game/arena/physics/gbxMovableObject.h"

#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObjectDelegate.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

void gbxMovableObject::reset(float width, float height, float gravityScale_)
{
    onGround = false;
    wasOnGround = false;
    useFriction = false;
    active = true;
    gravityEnabled = true;
    dampingEnabled = true;
    collidesWithGrid = true;
    delegate = nullptr;
    solidThreshold = kGbxCellSolid;
    friction = 0.0f;
    damping = 0.98f;
    position = Vec2::ZERO;
    velocity = Vec2::ZERO;
    correction = Vec2::ZERO;
    force = Vec2::ZERO;
    box.centre = Vec2::ZERO;
    box.halfSize = Vec2(width / 2, height / 2);
    gravityScale = gravityScale_;
}

void gbxMovableObject::beginStep()
{
    // The walk recomputes onGround from scratch; the previous value stays in wasOnGround, so a
    // change between steps can be seen.
    wasOnGround = onGround;
    onGround = false;
}

void gbxMovableObject::endStep() { }

void gbxMovableObject::collideWithGrid(gbxGrid* grid, float dt)
{
    const Vec2 target = position + velocity * dt;
    // Position (100, 50), velocity (0, -200), dt 0.1 and half size (12.5, 12.5) give target (100,
    // 30), min (87.5, 17.5) and max (112.5, 62.5).
    const Vec2 min = Vec2(std::min(position.x, target.x), std::min(position.y, target.y)) - box.halfSize;
    const Vec2 max = Vec2(std::max(position.x, target.x), std::max(position.y, target.y)) + box.halfSize;
    beginStep();
    grid->collideBody(min, max, this, dt);
    endStep();
}

void gbxMovableObject::collideWithCell(
    gbxGrid* grid, const gbxAABB& cellBox, uint8_t cellValue, float dt, int32_t col, int32_t row)
{
    if (cellValue < solidThreshold) {
        return;
    }
    const Vec2 reach = cellBox.halfSize + box.halfSize;
    const Vec2 gap = cellBox.centre - box.centre;
    Vec2 normal;
    // A tie goes to the vertical axis and a zero offset counts as positive.
    if (std::fabs(gap.x) > std::fabs(gap.y)) {
        normal = Vec2(gap.x >= 0 ? -1.0f : 1.0f, 0.0f);
    } else {
        normal = Vec2(0.0f, gap.y >= 0 ? -1.0f : 1.0f);
    }
    // face is where the body's centre rests when it just touches the cell: with a cell centred at
    // y 16, half heights 16 and 12.5 and an upward normal, face y is 44.5, and a body centre at 40
    // gives distance floor(-4.5) = -5.
    const Vec2 face = cellBox.centre + Vec2(reach.x * normal.x, reach.y * normal.y);
    contact.normal = normal;
    contact.point = box.centre;
    contact.distance = std::floor((box.centre - face).dot(normal));

    // A face against another solid cell is inside a floor or wall, not an edge
    // the body can meet; skipping it keeps bodies from catching on seams.
    const auto neighbourCol = static_cast<int32_t>(static_cast<float>(col) + normal.x);
    const auto neighbourRow = static_cast<int32_t>(static_cast<float>(row) + normal.y);
    // The test uses the fixed value 3, not solidThreshold, so a cloud neighbour never hides a
    // face.
    if (grid->getWrappedCellValue(neighbourCol, neighbourRow) >= kGbxCellSolid) {
        return;
    }

    if (delegate) {
        delegate->willCollideWithCell(this, grid, cellBox, contact, col, row);
    }
    // The delegate's first call sees the velocity before this contact changes it.
    resolveContact(contact, contact.distance, dt, cellValue);
    if (delegate) {
        delegate->didCollideWithCell(this, grid, cellBox, contact, col, row);
    }
}

void gbxMovableObject::resolveContact(const gbxContact& contact_, float distance, float dt, uint8_t cellValue)
{
    const Vec2 normal = contact_.normal;
    // With velocity (0, -200), normal (0, 1), distance 3 and dt 0.1, approach is -200 + 30 = -170;
    // removing it leaves -30, which closes exactly the 3-point gap in this step.
    const float gap = std::max(distance, 0.0f);
    const float depth = std::min(distance, 0.0f);
    const float approach = velocity.dot(normal) + gap / dt;
    const bool cloud = cellValue == kGbxCellCloud;
    const bool floor = normal.y > 0;

    if (!cloud) {
        // depth is zero or negative, so this adds velocity along the normal: depth -5 at dt 0.1
        // gives 50 points per second, enough to clear the overlap in one step. Clouds never push
        // out.
        correction.subtract(normal * (depth / dt));
    }
    // A body moving away, or too slow to reach the face in this step, is left as it is.
    if (approach >= 0) {
        return;
    }
    // A cloud stops only what comes down on it from above.
    if (!cloud || floor) {
        // A rising body meets a cloud's underside with a downward normal and passes through.
        velocity.subtract(normal * approach);
    }
    if (floor) {
        onGround = true;
        if (useFriction) {
            const Vec2 tangent(-normal.y, normal.x);
            // Only the tangential part is reduced: friction 0.5 halves the sliding speed at each
            // floor contact.
            velocity.subtract(tangent * (velocity.dot(tangent) * friction));
        }
    }
}
