#pragma once

#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzBarrelSupply.h"
#include "game/modes/dzGmChallengeManager.h"

#include <cstdint>
#include <string>
#include <vector>

// The barrels challenge: grab "barrels_to_grab" barrels while the traps run.
// Barrels come one at a time as in the arcade, without coins, cards or gold:
// a grabbed barrel is replaced at once, and every fifth starts the next trap
// round. Reaching the goal wins and sends the carriers away; the scene loses
// the challenge when the player dies. A grab after the end still counts on
// the counter but brings no new barrel.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Main thread only.
class dzGmBarrelsManager : public dzGmChallengeManager, public dzPickupDelegate, public dzBarrelSupply {
public:
    static constexpr int32_t kBarrelsPerLevel = 5;

    dzGmBarrelsManager();
    ~dzGmBarrelsManager() override = default;

    // The challenge's common set-up, the goal ("barrels_to_grab", 0 when
    // missing), the candidate cells and listeners of the barrels, and the
    // counter "0/<goal>". False (logged) when the configuration cannot be read
    // or the world has no grid.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Ignored while running. Otherwise starts the first trap round when the
    // rails are not started yet, cheers and puts up the first barrel.
    void start() override;
    void stop() override;

    // A barrel: counted; the goal wins; a level every fifth; the next barrel.
    // Other pickups are ignored.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // A barrel that fell out or was destroyed is replaced at once, uncounted.
    void pickupLost(dzPickup* pickup) override;
    void pickupDestroyed(dzPickup* pickup, dzSpriteEntity* by) override;
    void pickupRemoved(dzPickup* pickup) override;
    // A barrel carried off frees its cell at once.
    void pickupLeftCell(dzPickup* pickup) override { freeBarrelCell(pickup); }

    // The traps' next round and a cheer.
    void levelUp();

    int32_t barrelsGrabbed = 0;
    int32_t barrelsToGrab = 0;
};
