#pragma once

#include "game/arena/pickups/dzPickup.h"

#include "engine/foundation/math/Vec2.h"

#include <cstdint>
#include <string>

// A coloured floor button of the follow-up challenge (type 6). A player who
// stands on a pressable button presses it (down frame, press sound, its clock
// fills over holdTime); the press counts with pickupCollected in the step
// after the hold clock has reached holdTime. A counted button is locked for
// 0.5 s and takes no touch for its 3 s cool-down; the first step without a
// touch releases it (up frame, press sound, hold cleared). lightUp shows the
// colour's light-up animation for the sequence, with the colour's sound.
//
// The manager places the button, sets cell and holdTime (also the clock's
// duration), switches pressable and tints it. It has a 30 x 17 falling body.
class dzFollowupButton : public dzPickup {
public:
    static constexpr float kCooldown = 3.0f;
    static constexpr float kLockTime = 0.5f;

    // The four buttons' colours.
    enum Colour : int32_t { Red = 0, Yellow = 1, Blue = 2, Green = 3 };

    // A blue button at the position, autoreleased; null when its init fails.
    static dzFollowupButton* create(const engine::Vec2& position, gbxWorld* world);
    // "red", "yellow", "blue", "green"; null for any other colour.
    static const char* colourNameOf(int32_t colour);
    // "event:/Campaign/SimonSays/buttonWon" + the capitalised colour name;
    // empty for an unknown colour.
    static std::string colourSound(int32_t colour);

    bool initWithPosition(const engine::Vec2& position, gbxWorld* world);
    // A known colour that differs from the current one: its name, the up
    // frame, and the light overlay blank.
    void setColour(int32_t newColour);
    // After delay seconds: the colour's sound with "arena" = the round's arena
    // + 1, the overlay opaque with the light-up animation, then after a further
    // duration seconds transparent again.
    void lightUp(float delay, float duration);

    // Entity update; then a pressed button without a touch since the last
    // update is released, a held one advances its clock (clamped to
    // holdTime), and an idle one runs its cool-down.
    void update(float dt) override;
    // Only while pressable, unlocked and cooled down: the press (see the
    // class comment); a complete hold reports pickupCollected.
    void collect(dzSpriteEntity* by) override;

    int32_t colour = Blue;
    engine::Sprite* light = nullptr;
    bool pressed = false;
    bool touched = false;
    bool pressable = true;
    int32_t cell = -1;
    float holdClock = 0.0f;
    float holdTime = 0.0f;
    float cooldownClock = kCooldown + 1.0f;
    float cooldown = kCooldown;
    std::string colourName = "blue";
    bool locked = false;

protected:
    dzFollowupButton() = default;

private:
    void showFrame(const char* state);
    void release();
    void unlock(float dt);
    void showHold(float percent);
};
