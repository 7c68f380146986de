#pragma once

class dzPickup;
class dzSpriteEntity;

// What a pickup reports to its owner (a game-mode or card manager). The
// pickup holds the delegate without owning it; the owner clears the pickup's
// delegate before it goes away. All default to nothing.
class dzPickupDelegate {
public:
    // A player touched the pickup (or it was collected on a player's behalf).
    virtual void pickupCollected(dzPickup* /*pickup*/, dzSpriteEntity* /*by*/) { }
    // The pickup fell out of the arena; it is already flagged removed.
    virtual void pickupLost(dzPickup* /*pickup*/) { }
    // A trap object (or the pickup's own timer) destroyed it.
    virtual void pickupDestroyed(dzPickup* /*pickup*/, dzSpriteEntity* /*by*/) { }
    // The pickup left the scene graph.
    virtual void pickupRemoved(dzPickup* /*pickup*/) { }
    // The pickup was carried off the cell it stood on (a barrel a pigeon
    // took); its cell is still set.
    virtual void pickupLeftCell(dzPickup* /*pickup*/) { }

protected:
    ~dzPickupDelegate() = default;
};
