#pragma once

#include "game/traps/dzTrapCarrier.h"

namespace engine {
class Sprite;
}

class dzTrapPojectileRocket;

// A rocket launcher on its rail holding one rocket: straight (rocket, 0)
// follows the target's x and fires along the rail's normal; heat seeking
// (rocketHeat, 19) keeps to the farthest player's mirrored x, turns its tube
// after the target and fires a rocket that steers. It loads on entering and
// at every idle phase, warns for 1.2 / max(4 - level, 1) s and fires at the
// start of its attack.
class dzTrapCarrierRocket : public dzTrapCarrier {
public:
    // Autoreleased; null when init fails.
    static dzTrapCarrierRocket* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Loads a rocket when none is held.
    void loadRocket();

    void onEnter() override;
    void update(float dt) override;
    void onWarningPhase() override;
    void onIdlePhase() override { loadRocket(); }
    // The recoil (and the heat seeker's shot sound), then the release.
    void releaseHeldObject() override;

    // A child of the carrier.
    engine::Sprite* bodySprite = nullptr;
    bool heatSeeking = false;

protected:
    dzTrapCarrierRocket() = default;

private:
    dzTrapPojectileRocket* heldRocket() const;
};
