#pragma once

#include "engine/foundation/math/Vec2.h"

#include <cstdint>

class gbxGrid;
class gbxMovableObject;

// Owns every physics body and steps the active ones against the collision
// grid, once per fixed step. Bodies are pooled: 400 are made with the world,
// more on demand, and all are deleted with it. A body is in exactly one of two
// lists once it has been linked: the active list (stepped, newest at the head)
// or the free list. Owners hold plain pointers between addBody and releaseBody.
class gbxWorld {
public:
    static constexpr int32_t kInitialBodies = 400;

    gbxWorld();
    ~gbxWorld();
    gbxWorld(const gbxWorld&) = delete;
    gbxWorld& operator=(const gbxWorld&) = delete;

    // A body off the free list (or a new one when the list is empty), not reset
    // and not yet linked: the caller resets it and passes it to addBody.
    gbxMovableObject* acquireBody();
    // Links the body at the head of the active list. It is stepped from the
    // next step on, also when added during a step.
    void addBody(gbxMovableObject* body);
    // Moves a body of the active list to the free list, as it is (the next user
    // resets it). Safe during a step, from a delegate's callback.
    void releaseBody(gbxMovableObject* body);

    // One step of every active body, newest first: gravity (gravityScale x
    // gravity, per step, not times dt), the pending force, the grid walk,
    // damping, the move by (velocity + correction) x dt, and the box follows.
    // Nothing while grid is null. Allocates nothing.
    void step(float dt);

    // Marches from `from` towards `to` in steps of stepLength and returns the
    // middle of the top face of the first solid cell met, or `to` without a
    // hit. Each sample's row is taken half a cell lower than the point.
    engine::Vec2 raycast(engine::Vec2 from, engine::Vec2 to, float stepLength) const;

    // Not owned; set by the owner of the grid.
    gbxGrid* grid = nullptr;
    gbxMovableObject* activeBodies = nullptr;
    gbxMovableObject* freeBodies = nullptr;
    // Velocity removed from y per step at gravity scale 1.
    float gravity = 0.0f;
    int32_t activeCount = 0;
    int32_t createdCount = 0;
    int32_t freeCount = 0;

private:
    void stepBody(gbxMovableObject* body, float dt);
    void pushFree(gbxMovableObject* body);

    // The body the running step visits next; releaseBody moves it on when that
    // body leaves the active list.
    gbxMovableObject* stepNext = nullptr;
};
