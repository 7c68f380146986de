#pragma once

#include "platform/XInput.h"

#include <cstdint>

namespace engine {

// Polls one XInput pad and turns every change since the previous poll into an
// EventJoystick, dispatched at once through the director's event dispatcher:
// buttons 0 to 13 first, then axes 0 to 5, each in index order.
//
// Buttons: 0 A, 1 B, 2 X, 3 Y, 4-7 d-pad up, down, left, right, 8-9 left and
// right shoulder, 10-11 left and right thumb, 12 Start, 13 Back.
// Axes: 0-1 left stick x (right positive) and y (down positive), 2-3 the
// right stick likewise, each raw / 32768; 4-5 left and right trigger, 0 up
// to a raw 30 and raw / 255 above.
struct XInputPadPoller {
    static constexpr int kButtonCount = 14;
    static constexpr int kAxisCount = 6;
    static constexpr uint8_t kTriggerDeadZone = 30;

    // The XInput bit that button `index` reads; 0 for an index outside 0 to 13.
    static uint16_t buttonBit(int index);
    // Axis `index` of a gamepad record by the table above; 0 outside 0 to 5.
    static float axisValue(const platform::XInputGamepad& gamepad, int index);

    // Reads the pad and dispatches its changes. A pad that is not connected
    // dispatches nothing, except once when it goes away: held buttons are
    // released and moved axes return to 0 (in index order), and the stored
    // values are reset, so no control stays stuck.
    void poll();
    // Zeroes `state` and reads it; true when the pad is connected.
    bool readState();
    void dispatchButton(int button, bool pressed);
    void dispatchAxis(int axis, float value);

    platform::XInputState state;
    // -1 until the owner assigns 0 or 1.
    int32_t padIndex = -1;
    bool connected = false;
    uint8_t buttons[kButtonCount] = {};
    float axes[kAxisCount] = {};
    uint8_t previousButtons[kButtonCount] = {};
    float previousAxes[kAxisCount] = {};

private:
    void releaseEverything();
};

} // namespace engine
