#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <string>

class dzTrapPojectileBoulder;

// A boulder dropper on the top rail: boulder (2) and boulderBouncing (3)
// patrol, boulderStill (28) and boulderBouncingStill (29) stand at the cart's
// x. It takes a boulder when it enters and at every idle phase, holds it 35
// points below itself, shows the shoot animation through the warning
// (1.2 / max(4 - level, 1) s) and drops the boulder the instant the attack
// starts. It stands still while warning and recovering. Red boulders come
// from types 2 and 28, yellow bouncing ones from 3 and 29 (an orange carrier).
class dzTrapCarrierBoulder : public dzTrapCarrier {
public:
    static constexpr float kHoldDrop = 35.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierBoulder* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Makes a boulder of the cart, puts it in the arena layer at z 44 and
    // holds it; nothing while one is held or without an entity world.
    void loadBoulder();

    // Loads, then enters.
    void onEnter() override;
    // The carrier's step, the held boulder's, then the motion of the phase.
    void update(float dt) override;
    void onWarningPhase() override;
    // Drops the boulder; the phase becomes recover at once.
    void onAttackPhase() override;
    void onIdlePhase() override;

    bool isBouncing() const;

    // "red" or "orange": part of the frame and animation names.
    std::string colour;

protected:
    dzTrapCarrierBoulder() = default;

private:
    void showBody();
};
