#pragma once

#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmChallengeManager.h"

#include <cstdint>
#include <string>
#include <vector>

class dzBalloon;

// One balloon of a round: the cell it floats at and the seconds its clock gives.
struct dzBalloonEntry {
    int32_t idx = 0;
    float duration = 0.0f;
};

// The balloons challenge: rounds of balloons ("balloons", a list of rounds of
// {"idx", "duration"}) to pop in order. A round's balloons appear 0.2 s
// apart; the first is the target, hovering without a clock, and the second
// is pink. The traps start when the last balloon has had its turn to appear,
// or at the first pop, which also shows the whole round at once. Each pop
// makes the next balloon the target with its clock running and, as a rule,
// the one after it pink. A target whose clock runs out loses the challenge;
// the last pop of a round sends the carriers away and, after 1.0 s, brings
// the next round; the last pop of the last round wins.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Balloons are held by the pickups
// controller's layer; the manager keeps plain pointers to the current
// round's. Main thread only.
class dzGmBalloonManager : public dzGmChallengeManager, public dzPickupDelegate {
public:
    // Seconds between two balloons of a round coming into view.
    static constexpr float kSpawnInterval = 0.2f;
    // The pause between a completed round and the next one.
    static constexpr float kNextRoundDelay = 1.0f;

    dzGmBalloonManager() = default;
    // Makes every pickup forget the manager; the bases cancel its callbacks.
    ~dzGmBalloonManager() override;

    // The challenge is set up only through setupFromFile: false, nothing changes.
    bool init(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers) override;
    // The challenge's common set-up, the rounds and the counter "0/<balloons
    // in total>". False (logged) when the configuration cannot be read, the
    // world has no grid, or there is no round or an empty one.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Running; the first round's balloons and a cheer.
    void start() override;

    // A balloon whose clock has not run out pops (see the class comment);
    // other pickups are ignored.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // A balloon that reports its own clock running out loses the challenge.
    void pickupDestroyed(dzPickup* pickup, dzSpriteEntity* by) override;

    // The current round's balloons, and its traps after n x 0.2 s. Nothing
    // (logged) past the last round.
    void prepareRound();
    // One balloon of the current round, after those already listed.
    void spawnBalloon(const dzBalloonEntry& entry);
    // The round's traps: the rails' first round, or the next one.
    void startRound(float dt);
    // The next round after delay seconds, or the win after the last.
    void completeRound(float delay);

    bool roundStarted = false;
    int32_t roundIndex = 0;
    // The target's place in balloons.
    int32_t balloonIndex = -1;
    int32_t balloonsInTotal = 0;
    int32_t balloonsPopped = 0;
    std::vector<std::vector<dzBalloonEntry>> rounds;
    // The current round's balloons in creation order; not owned.
    std::vector<dzBalloon*> balloons;
};
