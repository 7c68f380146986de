#pragma once

#include "game/traps/dzTrapCarrier.h"

namespace engine {
class EventListenerCustom;
class Sprite;
} // namespace engine

// The barrel manipulator (type 21): stands at the middle of its rail, hurts
// nobody and works on the barrels of the arcade and the barrels challenge.
// Warning: every live barrel shakes under a draining clock while the carrier
// jitters round the x it held. Attack: the barrel shows in its glass,
// "event_cart_barrelmanipulator_hide_barrel" goes out (the managers hide the
// barrels), the screen shakes and flashes. Recover (0.5 s): the glass empties,
// "event_cart_barrelmanipulator_reposition_barrel" goes out (the managers put
// the barrels on new cells) and a cloud puffs. "event_barrel_grabbed" sends it
// back to idle with every phase clock at 0. The sprites belong to the node
// tree; the listener lives from onEnter to onExit.
class dzTrapCarrierCoinManipulator : public dzTrapCarrier {
public:
    static constexpr float kWidth = 500.0f;
    static constexpr float kRecoverSeconds = 0.5f;
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr int32_t kShakeAmplitude = 20;
    static constexpr float kFlashSeconds = 0.001f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierCoinManipulator* create(const dzCarrierSpawnInfo* info);

    // The carrier frame of the rail, the phases of the cart, the cloud, the
    // barrel and the glass; turned by 180 degrees on the bottom rail.
    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // The phase becomes idle and all four phase clocks 0; no hook is called.
    void onBarrelGrabbed();

    // Enters, then hears "event_barrel_grabbed".
    void onEnter() override;
    // Exits, then stops hearing it.
    void onExit() override;
    // The carrier's step; while warning, x is the held x plus a whole
    // -5..+4 points, and back to the held x once the warning is over.
    void update(float dt) override;
    void onWarningPhase() override;
    // Hides the barrels; holds nothing to release.
    void onAttackPhase() override;
    void onRecoverPhase() override;

    engine::Sprite* barrelSprite = nullptr;
    engine::Sprite* glassSprite = nullptr;
    engine::Sprite* cloudSprite = nullptr;
    engine::EventListenerCustom* barrelGrabbedListener = nullptr;
    // The x the warning jitters round.
    float heldX = 0.0f;
    bool jittering = false;

protected:
    dzTrapCarrierCoinManipulator() = default;

private:
    void shakeBarrel(engine::Node* barrel);
};
