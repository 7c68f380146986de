#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <array>
#include <cstdint>
#include <vector>

class dzTrapPojectileRocket;

// An invisible carrier standing at the rail's middle with a row of rocket
// tubes across it ("carrierAmount" of them, 810 points wide, one tube stands
// in the middle). Each load leaves "carrierHolesAmount" tubes empty, drawn
// anew, and fills the others with straight rockets (life 10 s); the tubes
// glow red while it warns and the whole volley leaves at once. Tube i's body
// sprite has tag 100 + i, its holster tag i. Tube and hole counts outside
// what can be drawn are corrected with a log line: at least one tube, holes
// from 0 to min(tubes - 1, 20).
class dzTrapCarrierRocketRow : public dzTrapCarrier {
public:
    static constexpr float kMargin = 150.0f;
    static constexpr int32_t kMaxHoles = 20;
    static constexpr int32_t kBodyTagBase = 100;
    static constexpr float kRocketLife = 10.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierRocketRow* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Draws the holes and loads the other tubes; nothing while loaded.
    void loadRockets();
    // Offset of the tube from the carrier's x, in arena points.
    float tubeOffset(int32_t tube) const;
    bool isHole(int32_t tube) const;

    void onEnter() override;
    void update(float dt) override;
    void onWarningPhase() override;
    void onAttackPhase() override;
    void onIdlePhase() override { loadRockets(); }
    // Recoil on every loaded tube; in the attack phase the volley leaves and
    // the phase becomes recover.
    void releaseHeldObject() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    std::vector<dzTrapPojectileRocket*> rockets;
    float margin = kMargin;
    int32_t tubeCount = 1;
    int32_t holeCount = 0;
    float spacing = 0.0f;
    std::array<int32_t, kMaxHoles> holes {};

protected:
    dzTrapCarrierRocketRow() = default;

private:
    void colourLoadedTubes(const engine::Color3B& colour, bool recoil);
};
