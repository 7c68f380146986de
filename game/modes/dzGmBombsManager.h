#pragma once

#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmChallengeManager.h"

#include <cstdint>
#include <string>
#include <vector>

class dzBombTwo;

// One round of bombs: a bomb on each cell, all to be defused within duration seconds.
struct dzBombRound {
    std::vector<int32_t> idxs;
    float duration = 0.0f;
};

// The bombs challenge: rounds of bombs ("bombs", a list of {"duration",
// "idxs"}) to defuse by touch. 2.0 s after a round begins its bombs are
// queued, coming into view 0.2 s apart, and one round clock starts that
// drives every bomb's dial. The last bomb of a round defused: the bombs go,
// the carriers are sent away, the next trap round is requested and the next
// round begins; after the last round the challenge is won. The round clock
// reaching the round's duration explodes the round and loses the challenge.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Bombs are held by the pickups controller;
// the manager keeps plain pointers to the current round's and forgets each
// as it leaves the scene. Main thread only.
class dzGmBombsManager : public dzGmChallengeManager, public dzPickupDelegate {
public:
    // Seconds from a round's beginning to its bombs.
    static constexpr float kSpawnDelay = 2.0f;
    // Seconds between two bombs of a round coming into view.
    static constexpr float kSpawnInterval = 0.2f;

    dzGmBombsManager() = default;
    // Makes every pickup forget the manager; the bases cancel its callbacks.
    ~dzGmBombsManager() override;

    // The challenge is set up only through setupFromFile: false, nothing changes.
    bool init(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers) override;
    // The challenge's common set-up, the rounds and the counter "0/<bombs in
    // total>". False (logged) when the configuration cannot be read, the
    // world has no grid, or there is no round or one without cells.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Running, and the first round begins.
    void start() override;
    // While a round is active and the challenge goes on: the round clock and
    // the dials, or the explosion once the clock has reached the duration.
    // Play time is not counted.
    void update(float dt) override;

    // An active bomb touched while its round is active is defused and
    // counted; the round's last completes it. Other touches are ignored.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // A bomb that leaves the scene is forgotten.
    void pickupRemoved(dzPickup* pickup) override;

    // The traps' first round when the rails are idle; the bombs after 2.0 s.
    void beginRound();
    // The current round's bombs, queued; its clock starts now. Nothing
    // (logged) past the last round.
    void spawnBombs(float dt);
    // One bomb on the cell, coming into view 0.2 s after the previous one.
    void spawnBomb(int cellIndex);
    // The win after the last round; otherwise the bombs go, the carriers are
    // dismissed, the next trap round requested and the next round begun.
    void completeRound();

    std::vector<dzBombRound> rounds;
    // The current round's bombs; not owned.
    std::vector<dzBombTwo*> liveBombs;
    // Seconds since the round's bombs were queued.
    float roundClock = 0.0f;
    int32_t bombsInTotal = 0;
    int32_t bombsDefused = 0;
    int32_t defusedThisRound = 0;
    int32_t roundIndex = 0;
    // The round's bombs are queued and its clock runs.
    bool roundActive = false;
};
