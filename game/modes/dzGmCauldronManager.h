#pragma once

#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmChallengeManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class dzCauldron;
class dzHUDCounter;

// One cauldron of the configuration: its cell, the bottles that fill it, the
// further bottles of its colour that may be lost, and its colour (0 blue,
// 1 red, 2 yellow).
struct dzCauldronSetup {
    int32_t idx = 0;
    int32_t minFillAmount = 0;
    int32_t slackAmount = 0;
    int32_t type = 0;
};

// A bottle still to drop: where (arena x) and its colour.
struct dzIngredientDrop {
    float x = 0.0f;
    int32_t type = 0;
};

// The cauldrons challenge: coloured cauldrons ("cauldrons", listed left to
// right) stand on their cells while potion bottles of their colours drop from
// the top edge one at a time ("ingredientsSpawnInterval" apart, plus one
// step), at random places between the cauldrons. A player catches a bottle
// and pours it into the cauldron of its colour. Filling every cauldron to its
// "minFillAmount" wins. Every colour may lose its summed "slackAmount" of
// never-caught bottles (a counter per colour shows how many more losses end
// the challenge); one more loses, and so does running out of bottles. Useful
// pours reaching the "roundChanges" thresholds move the traps on, and after
// the last threshold every pour does.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Cauldrons and bottles are held by the
// pickups controller's layer; the manager also retains its cauldrons, so that
// one which falls out of the arena still counts as not full. Main thread only.
class dzGmCauldronManager : public dzGmChallengeManager, public dzPickupDelegate {
public:
    // Bottles keep this far from the arena's side edges.
    static constexpr int32_t kDropMinX = 64;
    static constexpr int32_t kDropMaxX = 928;
    // The drop position when no gap between the cauldrons has room.
    static constexpr int32_t kDropCentreX = 480;
    static constexpr float kDropY = 640.0f;

    dzGmCauldronManager() = default;
    // Makes every pickup forget the manager; the bases cancel its callbacks.
    ~dzGmCauldronManager() override;

    // The challenge's common set-up, the set-ups, slack and round changes,
    // the shuffled bottle queue and a counter per set-up. False (logged) when
    // the configuration cannot be read or the world has no grid.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Running; the traps' first round when the rails are idle, a cheer, the
    // cauldrons on their cells and every queued bottle's drop position.
    void start() override;
    // Play time, then, until the challenge has ended: lost once every bottle
    // is used, and the next bottle drops when its interval has passed.
    void update(float dt) override;

    // A player touching a cauldron of the colour of the bottle he carries
    // pours it (see the class comment); other touches do nothing.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // A bottle that leaves the scene without ever having been caught costs
    // its colour one of its slack.
    void pickupRemoved(dzPickup* pickup) override;

    // A drop position: one of the gaps left and right of and between the
    // cauldrons that has room, every such gap equally likely, then a place
    // within it; always within kDropMinX..kDropMaxX, kDropCentreX when no gap
    // has room.
    int randomIngredientX() const;

    float spawnClock = 0.0f;
    float spawnInterval = 0.0f;
    // Every bottle body's damping.
    float bottleFriction = 0.0f;
    int32_t usefulBottles = 0;
    int32_t bottlesLost = 0;
    int32_t bottleTotal = 0;
    // Poured (useful or not) and lost.
    int32_t bottlesUsed = 0;
    int32_t roundChangeIndex = 0;
    std::vector<int32_t> roundChanges;
    std::vector<dzCauldronSetup> cauldronSetups;
    // The cauldrons that could be made, in set-up order; retained.
    std::vector<dzCauldron*> cauldrons;
    // Bottles drop from the back.
    std::vector<dzIngredientDrop> bottleQueue;
    // Bottles of each colour that may still be lost.
    std::map<int32_t, int32_t> slackPerColour;
    // The first counter made for each colour; the layer owns them.
    std::map<int32_t, dzHUDCounter*> counterPerColour;

private:
    void releaseCauldrons();
    void dropBottle(const dzIngredientDrop& drop);
    bool allCauldronsFull() const;
};
