#pragma once

#include "game/traps/dzTrapCarrier.h"

// The goo carrier (goo, 9): patrols, warns for 0.6 s and at the start of its
// attack spits "carrierSpitAmount" goo balls downwards in one step, each
// leaning sideways by its own draw, then recovers for 0.2 s. It keeps its
// orientation on either rail.
class dzTrapCarrierGoo : public dzTrapCarrier {
public:
    static constexpr float kWarningSeconds = 0.6f;
    static constexpr float kRecoverSeconds = 0.2f;
    static constexpr float kMouthDrop = 40.0f;
    static constexpr int32_t kBallZ = 44;

    // Autoreleased; null when init fails.
    static dzTrapCarrierGoo* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Only in the attack phase: every ball of the attack, then recover.
    virtual void spitGoo();

    void onWarningPhase() override;
    void releaseHeldObject() override { spitGoo(); }

    float spitCount = 0.0f;

protected:
    dzTrapCarrierGoo() = default;
};
