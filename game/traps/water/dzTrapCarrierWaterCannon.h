#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <array>
#include <cstdint>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The water cannon (waterCannon, 4): an invisible carrier at x 480 on the top
// rail with three nozzles hanging from it (left, centre, right). Each cycle it
// picks a nozzle, charges it through the warning (1.2 / max(4 - level, 1) s),
// pours through the attack ("carrierSpurtDuration" s) one drop a step from a
// side nozzle or two from the centre one (at fixed arena points, flowing
// towards the middle or out to both sides) and rests through the recover
// ("carrierBreakDuration" - warning s). Its drops push players with the cart's
// "objectJetPower" and go to the scene's water-drop layer (the arena layer
// when there is none), which the cannon shows while it is on stage.
//
// Two loops started silent at set-up follow what the drops report: the
// ground loop is heard while a drop touched the ground in the last step, the
// splash loop while one hit an entity. The cannon stops its three kept sounds
// at the latest when it is destroyed.
class dzTrapCarrierWaterCannon : public dzTrapCarrier {
public:
    static constexpr int32_t kNozzles = 3;
    static constexpr float kWidth = 700.0f;
    static constexpr float kPourX = 484.0f;
    static constexpr float kPourY = 580.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierWaterCannon* create(const dzCarrierSpawnInfo* info);
    ~dzTrapCarrierWaterCannon() override;

    // Phases, jet power, the first nozzle (one random draw), the nozzles and
    // the two silent loops.
    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);

    // Shows the drop layer.
    void onEnter() override;
    // Hides the drop layer.
    void onExit() override;
    // The carrier's step, the loop volumes of the last step's flags (then
    // cleared), then the drops of a pouring step.
    void update(float dt) override;
    void onWarningPhase() override;
    // Starts the stream sound unless one is kept; releases nothing.
    void onAttackPhase() override;
    void onRecoverPhase() override;
    // Picks the next nozzle.
    void onIdlePhase() override;

    // Set by the drops, read and cleared every step.
    bool splashFlag = false;
    bool groundFlag = false;
    std::array<engine::Sprite*, kNozzles> bodies {};
    float jetPower = 0.0f;
    int32_t nozzle = 0;
    int32_t splashLoop = -1;
    int32_t groundLoop = -1;
    int32_t stream = -1;

protected:
    dzTrapCarrierWaterCannon() = default;

private:
    engine::Node* dropLayer() const;
    void pourDrop(engine::Node* layer, float x, bool flowsRight);
    void pour();
    void updateLoopVolumes();
};
