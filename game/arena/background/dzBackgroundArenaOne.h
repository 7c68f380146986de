#pragma once

#include "game/arena/background/dzBackground.h"

class dzBalloonBg;
class dzPherrisWheel;

// Arena one: a day sky with drifting clouds, a hot-air balloon, an airplane,
// a flock of birds, a Ferris wheel, eight waving flags, two stands of 75
// spectators, the rail gears and the stilts. Its update steps the wheel and
// the balloon; a carrier's arrival turns the gears of its rail by 90 degrees
// in 0.5 s, stopping a turn still in progress. Pieces whose frames are
// missing are left out (their fields stay null).
class dzBackgroundArenaOne : public dzBackground {
public:
    static constexpr const char* kSheet = "spritesheets/backgrounds/TVL_background_arena_1.plist";
    // Degrees per second of a gear turn.
    static constexpr float kGearRate = 180.0f;
    static constexpr float kGearTurnDuration = 0.5f;

    static dzBackgroundArenaOne* create();
    ~dzBackgroundArenaOne() override;

    bool init() override;
    // Wheel first, then balloon.
    void update(float dt) override;
    // Top left clockwise, top right anticlockwise (reverse swaps them).
    void spinTopGears(float duration, bool reverse) override;
    // Bottom left anticlockwise, bottom right clockwise (reverse swaps them).
    void spinBottomGears(float duration, bool reverse) override;
    void onCartObjectArrived(engine::EventCustom* event) override;
    void onBarrelGrabbed(engine::EventCustom* event) override;

    dzPherrisWheel* wheel = nullptr;
    dzBalloonBg* balloon = nullptr;
    engine::Sprite* gearTopLeft = nullptr;
    engine::Sprite* gearTopRight = nullptr;
    engine::Sprite* gearBottomLeft = nullptr;
    engine::Sprite* gearBottomRight = nullptr;

protected:
    dzBackgroundArenaOne() = default;

private:
    void addAirplane();
    // Both gears stop, then turn by duration x kGearRate x the sign each.
    static void spinPair(engine::Sprite* first, float firstSign, engine::Sprite* second, float duration);
};
