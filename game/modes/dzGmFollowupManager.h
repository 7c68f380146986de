#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmChallengeManager.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class dzFollowupButton;

// The follow-up challenge: a memory game on four coloured floor buttons. One
// random sequence of button indices is made at the start, without a button
// twice in a row. Each round lights its first roundLength buttons one after
// another (1.5 s apart) while player one waits in a cage at the spawn point;
// then the cage opens, the round's traps come and the player repeats the
// prefix by standing on the buttons. A wrong button loses at once; a complete
// prefix lights it again, cages the player and starts the next round, one
// press longer, 1 s later. Repeating the whole sequence wins; the scene loses
// the challenge when the player dies.
//
// The scene sets scene, calls setupFromFile, then sets delegate and rail
// manager, and owns the manager. Main thread only.
class dzGmFollowupManager : public dzGmChallengeManager, public dzPickupDelegate {
public:
    static constexpr int32_t kButtons = 4;
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kShowInterval = 1.5f;
    static constexpr float kShowDuration = 1.0f;
    static constexpr float kLaterRoundExtra = 0.25f;
    static constexpr float kPressLight = 0.25f;
    static constexpr float kPauseBetweenRounds = 1.0f;

    dzGmFollowupManager() = default;
    // Buttons that outlive the manager forget it.
    ~dzGmFollowupManager() override;

    // The challenge's common set-up, the button cells, the lengths and the
    // counter "0/<total presses>". False (logged) when the configuration
    // cannot be read, the world has no grid, "firstSequenceLength" is not
    // within 1 to "sequenceLength", or a button cell is not in the grid.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // Ignored while running. Otherwise places the buttons, makes the sequence,
    // starts round one and, on the next scheduler pass, sends the carriers
    // away.
    void start() override;

    // A counted press of a button: the next of the prefix, or a wrong one.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;

    // A button of the colour on top of the cell, not pressable yet.
    void spawnButton(int32_t cell, int32_t colour);
    // Appends n random button indices, none equal to the one before it (a
    // repeat becomes the next index, 3 wrapping to 0).
    void generateSequence(int32_t n);
    // Shows the prefix, cages the player and opens the cage once it is shown.
    void startRound();
    // Lights the first n buttons of the sequence 1.5 s apart (0.25 s later
    // from the second round on).
    void showSequence(uint32_t n);
    // Player one and a new cage at the spawn position, unless a cage exists
    // (or there is no player one).
    void cagePlayer();
    // Buttons pressable, cages gone, the traps' next round.
    void releasePlayer();
    // The prefix is repeated: the next round after delay seconds, or the win.
    void completeRound(float delay);

    std::vector<int32_t> sequence;
    // Not retained: the entity world owns them. Button one to four.
    std::vector<dzFollowupButton*> buttons;
    engine::Vec2 spawnPosition;
    std::array<int32_t, kButtons> buttonCells {};
    int32_t roundsCompleted = 0;
    int32_t sequenceLength = 0;
    uint32_t roundLength = 0;
    uint32_t pressesMatchedThisRound = 0;
    int32_t totalPresses = 0;
    int32_t pressesMatchedOverall = 0;
    float holdTime = kHoldTime;

private:
    // 0.25 s from the second round on.
    float roundExtra() const;
    // Every button not pressable and tinted white.
    void freezeButtons();
};
