/*
 * Reads GLFW joystick slots as XInput pads: readPad checks the index and the gamepad mapping,
 * fetches GLFW's mapped state and converts it through toXInput, which ORs button bits from a table
 * and rescales each axis.
 */
#include "platform/GlfwXInputSource.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

namespace {

struct ButtonBit {
    int glfwButton;
    uint16_t bit;
};

// The table toXInput walks; each pressed button ORs its entry's bit into the record.
constexpr ButtonBit kButtonBits[] = {
    { GLFW_GAMEPAD_BUTTON_A, kXInputA },
    { GLFW_GAMEPAD_BUTTON_B, kXInputB },
    { GLFW_GAMEPAD_BUTTON_X, kXInputX },
    { GLFW_GAMEPAD_BUTTON_Y, kXInputY },
    { GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, kXInputLeftShoulder },
    { GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, kXInputRightShoulder },
    { GLFW_GAMEPAD_BUTTON_BACK, kXInputBack },
    { GLFW_GAMEPAD_BUTTON_START, kXInputStart },
    { GLFW_GAMEPAD_BUTTON_LEFT_THUMB, kXInputLeftThumb },
    { GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, kXInputRightThumb },
    { GLFW_GAMEPAD_BUTTON_DPAD_UP, kXInputDpadUp },
    { GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, kXInputDpadRight },
    { GLFW_GAMEPAD_BUTTON_DPAD_DOWN, kXInputDpadDown },
    { GLFW_GAMEPAD_BUTTON_DPAD_LEFT, kXInputDpadLeft },
};

// -1 maps to -32768 and 1 to 32767, as XInput's range is asymmetric.
int16_t toThumb(float value)
{
    float v = std::clamp(value, -1.0f, 1.0f);
    // Negative values scale by 32768 and positive ones by 32767, so 0.5 gives 16384 (16383.5
    // rounded away from zero).
    long raw = std::lround(v < 0.0f ? v * 32768.0f : v * 32767.0f);
    // The final clamp keeps the value within int16_t before the cast.
    return static_cast<int16_t>(std::clamp(raw, -32768L, 32767L));
}

uint8_t toTrigger(float value)
{
    float v = std::clamp(value, -1.0f, 1.0f);
    // Shifts -1..1 to 0..1 and scales to a byte: -1 gives 0, 0 gives 128 (127.5 rounded), 1 gives
    // 255.
    return static_cast<uint8_t>(std::lround((v + 1.0f) * 0.5f * 255.0f));
}

} // namespace

GlfwXInputSource& GlfwXInputSource::shared()
{
    static GlfwXInputSource source;
    return source;
}

bool GlfwXInputSource::readPad(uint32_t index, XInputGamepad* gamepad)
{
    int joystick = GLFW_JOYSTICK_1 + static_cast<int>(index);
    // The index test comes first, so glfwJoystickIsGamepad only sees slots within both limits.
    if (index >= kXInputMaxPads || joystick > GLFW_JOYSTICK_LAST || !glfwJoystickIsGamepad(joystick)) {
        return false;
    }
    GLFWgamepadstate state {};
    // On failure *gamepad is left untouched and no pad is reported.
    if (!glfwGetGamepadState(joystick, &state)) {
        return false;
    }
    *gamepad = toXInput(state);
    return true;
}

XInputGamepad GlfwXInputSource::toXInput(const GLFWgamepadstate& state)
{
    XInputGamepad pad;
    for (const ButtonBit& entry : kButtonBits) {
        if (state.buttons[entry.glfwButton] == GLFW_PRESS) {
            pad.buttons = static_cast<uint16_t>(pad.buttons | entry.bit);
        }
    }
    pad.leftTrigger = toTrigger(state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
    pad.rightTrigger = toTrigger(state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
    pad.thumbLX = toThumb(state.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
    // GLFW's stick y grows downward and XInput's upward, so both y axes are negated before
    // scaling.
    pad.thumbLY = toThumb(-state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
    pad.thumbRX = toThumb(state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X]);
    pad.thumbRY = toThumb(-state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]);
    return pad;
}

} // namespace platform
