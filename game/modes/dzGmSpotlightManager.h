#pragma once

#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmChallengeManager.h"

#include <cstdint>
#include <string>
#include <vector>

class dzLightBeam;
class dzTimer;

// One spotlight of the challenge, as configured: the lit band's width is half
// of `width`; fillDuration seconds of light fill the meter, which empties in
// unFillDuration seconds without light.
struct dzSpotlightRound {
    float width = 0.0f;
    float moveSpeed = 0.0f;
    float moveInterval = 0.0f;
    float minMoveDistance = 0.0f;
    float fillDuration = 0.0f;
    float unFillDuration = 0.0f;
};

// The spotlight challenge: a light beam wanders along the arena and player
// one must stand in it until the meter (a radial clock 60 points above his
// head) is full, spotlight after spotlight of "spotlights". In the light the
// meter fills by the time spent; out of it, it drains at fillDuration /
// unFillDuration per second, never below 0 (an unFillDuration of 0 or less
// drains it at once). A meter that passes its fill duration completes the
// spotlight: the beam goes out, the carriers leave, and 2 s later the next
// spotlight comes on with a new trap round. The last one wins; the scene
// loses the challenge when the player dies. Without a player one the meter
// stays at the start position.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Main thread only.
class dzGmSpotlightManager : public dzGmChallengeManager, public dzPickupDelegate {
public:
    static constexpr float kTimerHeight = 60.0f;
    static constexpr float kPauseBetweenSpotlights = 2.0f;

    dzGmSpotlightManager() = default;
    // Beams that outlive the manager forget it.
    ~dzGmSpotlightManager() override;

    // The challenge's common set-up, the spotlights and the counter
    // "0/<spotlights>". False (logged) when the configuration cannot be read,
    // the world has no grid or there is no spotlight.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Ignored while running. Otherwise the meter above player one, the first
    // spotlight, its trap round and a cheer.
    void start() override;
    // Fills or drains the meter by this step's light; completes a full one.
    void update(float dt) override;

    // A light beam's report: a player stands in the light this step.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;

    // The beam of the round, in the entity world's layer and new pickups.
    void spawnLightBeam(const dzSpotlightRound& round);
    // The spotlight is done: counted, the beam out, the carriers away; the
    // last one wins, otherwise the next comes after delay seconds.
    void completeRound(float delay);
    // The next spotlight's beam, meter and trap round.
    void beginNextRound();

    std::vector<dzSpotlightRound> spotlights;
    // Not retained: the entity world owns it. Null between spotlights.
    dzLightBeam* beam = nullptr;
    uint32_t roundIndex = 0;
    float fill = 0.0f;
    float fillDuration = 0.0f;
    // Seconds of fill lost per second without light; infinite drains at once.
    float drainRate = 0.0f;
    bool litThisStep = false;
    bool roundFinished = false;
    // In the entity world's layer while the challenge runs; null before start.
    dzTimer* timer = nullptr;

private:
    // Fill duration and drain rate of the current spotlight.
    void loadMeter(const dzSpotlightRound& round);
    void showCount();
};
