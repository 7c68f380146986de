#pragma once

#include "game/app/data/dzVersusConfig.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzGmBaseManager.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

class dzButton;

// What the two floor-button rounds share (versus buttons and co-op buttons):
// the players' settings from the configuration file with unlimited lives, the
// start points by arena, the cells a button may stand on and those buttons
// stand on, the spawn beam, the fill clock, and the buttons' cells freed when
// they leave. The kinds decide where buttons go, when the clock runs and when
// the round ends.
class dzGmFloorButtonsManager : public dzGmBaseManager, public dzPickupDelegate {
public:
    // How far a new button keeps from the players, in points.
    static constexpr float kVersusMinDistance = 350.0f;
    static constexpr float kCoopMinDistance = 250.0f;
    // Seconds between a capture and the next button.
    static constexpr float kRespawnDelay = 0.5f;
    static constexpr int32_t kButtonZ = 2;
    static constexpr int32_t kHudZ = 99;

    // The buttons' delegate and their waiting callbacks are forgotten, every
    // callback of the manager cancelled.
    ~dzGmFloorButtonsManager() override;

    // A button that fell out of the arena or was destroyed is replaced at
    // once.
    void pickupLost(dzPickup* pickup) override;
    void pickupDestroyed(dzPickup* pickup, dzSpriteEntity* by) override;
    // A button's cell leaves the occupied set.
    void pickupRemoved(dzPickup* pickup) override;

    // The start point of the player's index in the arena: (833, 441) for
    // player one and (129, 441) for player two in the first arena, (845, 441)
    // and (108, 441) in the second, (877, 441) and (76, 441) in the third;
    // player two is also given scale 2. Anybody else keeps his place.
    static void placeAtStart(gbxPlayer* player, int32_t arena);
    // The buttons of the live pickups, removed ones left out, in list order.
    std::vector<dzButton*> liveButtons() const;
    // The fill clock over the fill duration (full at once when that is 0 or
    // less).
    float fillFraction() const;

    float buttonFillDuration = 0.0f;
    float fillClock = 0.0f;
    engine::Sprite* beam = nullptr;
    std::set<int> occupiedCells;
    std::vector<int> candidateCells;

protected:
    dzGmFloorButtonsManager() = default;

    // Stores the pointers (initialised), reads the configuration file (a
    // broken one reads as all zeros, logged), gives every player its respawn
    // protection, collision, stun and respawn delay, unlimited lives and its
    // start point, and finds the candidate cells; fill clock 0. The
    // configuration as read.
    dzVersusConfig setUpRound(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers,
        const std::string& configPath);
    // The button joins the world now with a beam flash, or after delay
    // seconds, flashing when it appears; with the spawn sound as well when
    // asked. Its cell (if any) is occupied from now on.
    void placeButton(dzButton* button, float delay, bool withSound);
    // Running off, callbacks cancelled, every live button removed, every
    // player's respawn blocked.
    void stopRound();
    // A new button at the point, of the type, reporting here; null (logged)
    // when it cannot be made.
    dzButton* makeButton(const engine::Vec2& position, int32_t type);
    // The scene as a node (the HUD's parent), or null.
    engine::Node* sceneNode() const;
    // A new button standing in for the lost one, now.
    virtual void replaceButton(const dzButton& lost) = 0;

private:
    void showButton(dzButton* button, bool withSound);
};
