#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <cstdint>
#include <vector>

class gbxGrid;

// The lightning (14): travels along its rail until it stands over a platform
// cell (value 4) of its choice, charges, and fires a vertical bolt at it that
// kills every player between carrier and cell; when the bolt ends the cell
// and one neighbour (right, else left) become 1. It picks the platform cell
// of a random column nearest its rail and never the same one twice; with no
// platform cell left (or none at all) every bolt runs the arena's full height
// and destroys nothing. Leaving the scene it gives every struck cell its 4
// back.
class dzTrapCarrierLightning : public dzTrapCarrier {
public:
    static constexpr int32_t kSegments = 18;
    static constexpr int32_t kPlatformValue = 4;
    static constexpr int32_t kDestroyedValue = 1;
    static constexpr float kHitStep = 5.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierLightning* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Takes the grid's platform cells and chooses the first target.
    void onEnter() override;
    // Struck cells back to 4, then the base's exit.
    void onExit() override;
    // The carrier's step; while idle, entering included, runs the idle clock
    // and starts the warning once the interval has passed and the carrier
    // stands over its target.
    void update(float dt) override;
    // The bolt: beam shown to the target, target and neighbour scorched.
    void onAttackPhase() override;
    // Destroys target and neighbour (not for a far target), hides the beam,
    // chooses the next target.
    void onRecoverPhase() override;
    // During the attack: a point of the bolt, every 5 points, in the body.
    bool overlaps(dzSpriteEntity* other) override;

    void chooseTarget();
    // Shows the beam segments down (or up) to the reach in points.
    void showBeam(int32_t reach);

    bool farTarget = false;
    int32_t targetCell = -1;
    const std::vector<int32_t>* platformCells = nullptr;
    std::vector<int32_t> struckCells;

protected:
    dzTrapCarrierLightning() = default;

private:
    gbxGrid* grid() const;
    // The right neighbour of the cell when it is a platform, else the left
    // one when it is, else -1.
    int32_t neighbourOf(int32_t cell) const;
    void destroyCell(int32_t cell);
};
