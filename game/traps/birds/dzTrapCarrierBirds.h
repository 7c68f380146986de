#pragma once

#include "game/traps/dzTrapCarrier.h"

// The bird cage (type 27): stands at the middle of its rail (upright on the
// bottom one) and at every attack sends a pigeon for the first free barrel,
// one without a pigeon that has not exploded; without one it goes straight to
// recover. It warns 1.2 / (4 - level) s, never attacking from level 4 on,
// idles "carrierAttackInterval" minus that and recovers 0.5 s.
class dzTrapCarrierBirds : public dzTrapCarrier {
public:
    static constexpr float kWidth = 30.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierBirds* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Only in the attack phase: a pigeon for the first free barrel, released
    // from the cage with the open animation; the phase becomes recover either
    // way.
    void releaseHeldObject() override;

protected:
    dzTrapCarrierBirds() = default;

private:
    void playIdle();
};
