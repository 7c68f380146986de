#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Node;
}

class dzEntityWorld;
class dzPickup;
class dzPickupDelegate;
class gbxPlayer;
class gbxWorld;

// The live pickups of a round and the pickups waiting to appear after a
// delay. Held by value in the entity world, which binds it (layer, world,
// itself) and calls update once per fixed step. Live pickups are plain
// pointers (the layer owns them); a waiting pickup is retained until it joins
// the layer. Main thread only.
class dzPickupsController : public engine::Ref {
public:
    struct PendingSpawn {
        dzPickup* pickup = nullptr;
        int32_t z = 0;
        float delay = 0.0f;
        float elapsed = 0.0f;
        std::function<void(engine::Node*)> onSpawn;
    };

    dzPickupsController() = default;
    ~dzPickupsController() override;

    // Retains the pickup and queues it to join the layer at z 2 once more
    // than delay seconds of updates have passed; onSpawn (when set) is then
    // called with it. A null pickup is ignored.
    void spawnAfterDelay(dzPickup* pickup, float delay, std::function<void(engine::Node*)> onSpawn);
    // Places the pickup at once: it gets the entity world, joins the layer at z
    // and the new pickups, which are live from the next update. False (logged)
    // for a null pickup or an unbound controller; the pickup is untouched.
    bool addNow(dzPickup* pickup, int32_t z);
    // The live pickups of type 0 (barrels), removed ones included.
    std::vector<dzPickup*> getBarrels() const;
    // Every waiting pickup enters and leaves the layer once (so it is
    // destroyed the usual way); unbinds and empties both lists.
    void reset();
    // Every waiting, new and live pickup whose delegate is the given one forgets
    // it, so none reports to an owner that goes; with null, every pickup
    // forgets its delegate.
    void forgetDelegate(const dzPickupDelegate* delegate);
    // Spawns what is due, joins the new pickups to the live list, then updates
    // every live pickup: the magnet pulls coins, overlapping players collect,
    // removed pickups leave the layer. Every player learns whether a coin was
    // pulled. Called by the entity world.
    void update(const std::vector<gbxPlayer*>& players, float dt);

    std::vector<PendingSpawn> pendingSpawns;
    // Pickups that appeared in this step; they join the live list before the
    // collection pass.
    std::vector<dzPickup*> newPickups;
    std::vector<dzPickup*> pickups;
    bool initialised = false;
    engine::Node* layer = nullptr;
    gbxWorld* world = nullptr;
    dzEntityWorld* entityWorld = nullptr;

private:
    void spawnDue(float dt);
    // Magnet pull and collection of one pickup by every player; true when a
    // coin was pulled.
    bool touchPlayers(dzPickup* pickup, const std::vector<gbxPlayer*>& players);
};
