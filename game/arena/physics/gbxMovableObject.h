#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/physics/gbxAABB.h"

#include <cstdint>

class gbxGrid;
class gbxMovableObjectDelegate;

// A body's contact with one grid cell. normal is an axis unit vector from the
// cell towards the body; point is the body's centre when the contact was made;
// distance is the signed gap along the normal in whole points (floored), negative
// when the body overlaps the cell.
struct gbxContact {
    engine::Vec2 normal;
    engine::Vec2 point;
    float distance = 0.0f;
};

// One physics body: a box that moves against the cells of the collision grid
// (never against other bodies). Bodies are made, pooled and deleted by
// gbxWorld; an owner takes one with gbxWorld::acquireBody, calls reset and
// links it with gbxWorld::addBody, then writes the members directly.
// Units: arena points, points per second; gravity is per step (see gbxWorld).
class gbxMovableObject {
public:
    gbxMovableObject() = default;
    virtual ~gbxMovableObject() = default;
    gbxMovableObject(const gbxMovableObject&) = delete;
    gbxMovableObject& operator=(const gbxMovableObject&) = delete;

    // Back to the defaults with a box of width x height centred at (0, 0) and
    // the given gravity scale.
    void reset(float width, float height, float gravityScale);

    // Called around the grid walk of every step.
    virtual void beginStep();
    virtual void endStep();
    // Walks the cells of the box swept from position to position + velocity x
    // dt and resolves the contacts with them.
    virtual void collideWithGrid(gbxGrid* grid, float dt);
    // Stops the approach towards the contact's face, schedules the push out of
    // a penetration (not for clouds) and marks floors, with friction.
    virtual void resolveContact(const gbxContact& contact, float distance, float dt, uint8_t cellValue);
    // Contact with one cell of the walk. Cells below the solid threshold are
    // ignored, and so is a face that lies against another solid cell (value 3
    // or more, whatever the threshold), so a body slides over the seams of a
    // floor. The delegate hears the contact before and after it is resolved.
    virtual void collideWithCell(
        gbxGrid* grid, const gbxAABB& cellBox, uint8_t cellValue, float dt, int32_t col, int32_t row);

    // Links of the world's active or free list.
    gbxMovableObject* prev = nullptr;
    gbxMovableObject* next = nullptr;
    // Velocity added for one step only (the penetration push-out), then cleared.
    engine::Vec2 correction;
    gbxMovableObjectDelegate* delegate = nullptr;
    // The last contact computed.
    gbxContact contact;
    // Cells with a lower value are ignored; 2 makes clouds one-way floors.
    int32_t solidThreshold = 3;
    // Centre of the body.
    engine::Vec2 position;
    engine::Vec2 velocity;
    // Added to the velocity at the next step, then cleared (an impulse).
    engine::Vec2 force;
    // Collision box; the step moves its centre to the position. Owners that
    // move the body move both.
    gbxAABB box;
    // A floor contact was resolved in this step / in the step before.
    bool onGround = false;
    bool wasOnGround = false;
    bool useFriction = false;
    // The world steps only active bodies.
    bool active = true;
    bool gravityEnabled = true;
    bool dampingEnabled = true;
    bool collidesWithGrid = true;
    float gravityScale = 0.0f;
    // Share of the velocity along a floor removed at each floor contact.
    float friction = 0.0f;
    // Velocity factor per step.
    float damping = 0.98f;
};
