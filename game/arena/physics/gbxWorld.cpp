/*
 * Pools bodies in two intrusive doubly linked lists threaded through each body's prev and next,
 * and runs the fixed step over the active list. acquireBody takes from the free list or allocates,
 * addBody pushes onto the active head, and releaseBody unlinks a body and returns it to the free
 * list. step walks the active list through stepNext so bodies can leave during the walk, and
 * raycast samples the grid cells directly.
 */
#include "game/arena/physics/gbxWorld.h"

#include "engine/foundation/Log.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"

#include <cmath>

using engine::Vec2;

gbxWorld::gbxWorld()
{
    for (int32_t i = 0; i < kInitialBodies; ++i) {
        pushFree(new gbxMovableObject());
        ++createdCount;
    }
}

gbxWorld::~gbxWorld()
{
    for (gbxMovableObject* list : { activeBodies, freeBodies }) {
        while (list) {
            // next is read before the delete, since the links go with the body.
            gbxMovableObject* next = list->next;
            delete list;
            list = next;
        }
    }
}

void gbxWorld::pushFree(gbxMovableObject* body)
{
    // prev is reset because the body may come from the middle of the active list.
    body->prev = nullptr;
    body->next = freeBodies;
    if (freeBodies) {
        freeBodies->prev = body;
    }
    freeBodies = body;
    ++freeCount;
}

gbxMovableObject* gbxWorld::acquireBody()
{
    gbxMovableObject* body = freeBodies;
    if (!body) {
        // A body made here counts as created but joins no list and leaves freeCount as it is.
        ++createdCount;
        return new gbxMovableObject();
    }
    freeBodies = body->next;
    if (freeBodies) {
        freeBodies->prev = nullptr;
    }
    // The taken body was the head, so prev is already null; addBody rewrites both links.
    body->next = nullptr;
    --freeCount;
    return body;
}

void gbxWorld::addBody(gbxMovableObject* body)
{
    body->prev = nullptr;
    body->next = activeBodies;
    if (activeBodies) {
        activeBodies->prev = body;
    }
    activeBodies = body;
    ++activeCount;
}

void gbxWorld::releaseBody(gbxMovableObject* body)
{
    // If the walk was about to visit this body, it moves on to the body after it, so releasing the
    // next body from a delegate never sends the walk into the free list.
    if (body == stepNext) {
        stepNext = body->next;
    }
    // Requires the body to be on the active list; a body with no prev is the head.
    if (body->prev) {
        body->prev->next = body->next;
    } else {
        activeBodies = body->next;
    }
    if (body->next) {
        body->next->prev = body->prev;
    }
    --activeCount;
    pushFree(body);
}

void gbxWorld::step(float dt)
{
    if (!grid) {
        return;
    }
    // Delegates may release or add bodies while a body is stepped: the next
    // body is read first, and releaseBody moves it on when it leaves.
    for (gbxMovableObject* body = activeBodies; body; body = stepNext) {
        stepNext = body->next;
        // addBody links at the head, behind the walk, so a body added now waits for the next step.
        if (body->active) {
            stepBody(body, dt);
        }
    }
    stepNext = nullptr;
}

void gbxWorld::stepBody(gbxMovableObject* body, float dt)
{
    if (body->gravityEnabled) {
        // Not multiplied by dt: gravityScale 1 with gravity 10 removes 10 points per second each
        // step, whatever dt is.
        body->velocity.y -= body->gravityScale * gravity;
    }
    // The force is applied before the walk, so collisions can stop an impulse that drives into a
    // cell.
    body->velocity.add(body->force);
    body->force = Vec2::ZERO;
    if (body->collidesWithGrid) {
        body->collideWithGrid(grid, dt);
    }
    if (body->dampingEnabled) {
        // Damping comes after the walk and leaves correction untouched, so the push-out is never
        // reduced.
        body->velocity.scale(body->damping);
    }
    body->position.add((body->velocity + body->correction) * dt);
    body->correction = Vec2::ZERO;
    // Keeps the box in step for the next walk, which measures contacts from box.centre.
    body->box.centre = body->position;
}

Vec2 gbxWorld::raycast(Vec2 from, Vec2 to, float stepLength) const
{
    if (!grid) {
        return to;
    }
    // The negated test also rejects NaN.
    if (!(stepLength > 0.0f)) {
        engine::logMessage("gbxWorld::raycast: step length %g cannot advance the ray", stepLength);
        return to;
    }
    const gbxGrid& g = *grid;
    const float length = from.getDistance(to);
    // When from equals to, length is 0 and the loop never runs.
    const Vec2 stepVector = (to - from).getNormalized() * stepLength;
    const float half = static_cast<float>(g.cellWidth / 2);
    Vec2 p = from;
    for (float travelled = 0.0f; length > travelled; travelled += stepLength) {
        // Example with 32-point cells at origin 0: p (40.2, 50.7) gives q (41, 51), sampleX 57,
        // col (57 - 16) / 32 = 1 and row (51 - 16) / 32 = 1.
        const Vec2 q(std::ceil(p.x), std::ceil(p.y));
        const float sampleX = static_cast<float>(static_cast<int32_t>(half + q.x));
        const float sampleY = static_cast<float>(static_cast<int32_t>(q.y));
        const auto col = static_cast<int32_t>((sampleX - g.halfCellSize.x - g.originX) / g.cellWidth);
        const auto row = static_cast<int32_t>((sampleY - g.halfCellSize.y - g.originY) / g.cellHeight);
        const int64_t index = static_cast<int64_t>(col) + static_cast<int64_t>(row) * g.cols;
        if (index >= 0 && index < static_cast<int64_t>(g.cells.size()) && g.cells[index] >= kGbxCellSolid) {
            const Vec2 centre = g.getCellCenter(static_cast<int32_t>(index));
            // half comes from cellWidth and is used on both axes. Continuing the example, cell 1,
            // 1 is centred at (48, 48); offsets 7 and 3 are within 16, so the ray returns (48,
            // 64).
            if (std::fabs(q.x - centre.x) <= half && std::fabs(q.y - centre.y) <= half) {
                return Vec2(centre.x, centre.y + half);
            }
        }
        p.add(stepVector);
    }
    return to;
}
