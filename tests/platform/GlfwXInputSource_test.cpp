/*
 * Checks the static conversion GlfwXInputSource::toXInput from a GLFW gamepad state to an
 * XInputGamepad. A resting pad gives all zeros, and each GLFW button sets one XInput bit, with the
 * guide button setting none. Sticks map to the signed 16-bit range with Y flipped, and triggers
 * map from GLFW's -1..1 to 0..255. Every case starts from restingPad, so only the field under test
 * differs.
 */
#include "platform/GlfwXInputSource.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// GLFW reports a released trigger as -1, not 0. A zero-filled state alone would read as a
// half-pressed trigger (128), so this builds the state that toXInput must turn into all zeros.
GLFWgamepadstate restingPad()
{
    GLFWgamepadstate state {};
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return state;
}

} // namespace

TEST(GlfwXInputSource, RestingPadIsAllZero)
{
    XInputGamepad pad = GlfwXInputSource::toXInput(restingPad());
    EXPECT_EQ(pad.buttons, 0);
    EXPECT_EQ(pad.leftTrigger, 0);
    EXPECT_EQ(pad.rightTrigger, 0);
    EXPECT_EQ(pad.thumbLX, 0);
    EXPECT_EQ(pad.thumbLY, 0);
}

TEST(GlfwXInputSource, EachButtonSetsItsXInputBit)
{
    struct Case {
        int glfwButton;
        uint16_t bit;
    };
    // The guide button expects 0, so pressing it must set no bit at all. Every other row expects
    // exactly its own bit, with no others.
    const Case cases[] = {
        { GLFW_GAMEPAD_BUTTON_A, kXInputA },
        { GLFW_GAMEPAD_BUTTON_B, kXInputB },
        { GLFW_GAMEPAD_BUTTON_X, kXInputX },
        { GLFW_GAMEPAD_BUTTON_Y, kXInputY },
        { GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, kXInputLeftShoulder },
        { GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, kXInputRightShoulder },
        { GLFW_GAMEPAD_BUTTON_BACK, kXInputBack },
        { GLFW_GAMEPAD_BUTTON_START, kXInputStart },
        { GLFW_GAMEPAD_BUTTON_GUIDE, 0 },
        { GLFW_GAMEPAD_BUTTON_LEFT_THUMB, kXInputLeftThumb },
        { GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, kXInputRightThumb },
        { GLFW_GAMEPAD_BUTTON_DPAD_UP, kXInputDpadUp },
        { GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, kXInputDpadRight },
        { GLFW_GAMEPAD_BUTTON_DPAD_DOWN, kXInputDpadDown },
        { GLFW_GAMEPAD_BUTTON_DPAD_LEFT, kXInputDpadLeft },
    };
    for (const Case& c : cases) {
        GLFWgamepadstate state = restingPad();
        state.buttons[c.glfwButton] = GLFW_PRESS;
        EXPECT_EQ(GlfwXInputSource::toXInput(state).buttons, c.bit) << "GLFW button " << c.glfwButton;
    }
}

TEST(GlfwXInputSource, SticksUseXInputRangeWithYUp)
{
    GLFWgamepadstate state = restingPad();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = 1.0f; // GLFW: pushed down
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -0.5f; // half up
    XInputGamepad pad = GlfwXInputSource::toXInput(state);
    EXPECT_EQ(pad.thumbLX, 32767);
    // XInput's Y grows upward, so GLFW's pushed-down +1.0 becomes the lowest value, -32768. The
    // half-up -0.5 on the right stick becomes +16384.
    EXPECT_EQ(pad.thumbLY, -32768);
    EXPECT_EQ(pad.thumbRX, -32768);
    EXPECT_EQ(pad.thumbRY, 16384);

    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 3.0f; // out of range is clamped
    EXPECT_EQ(GlfwXInputSource::toXInput(state).thumbLX, 32767);
}

TEST(GlfwXInputSource, TriggersRunFromZeroTo255)
{
    GLFWgamepadstate state = restingPad();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = 1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.0f;
    XInputGamepad pad = GlfwXInputSource::toXInput(state);
    EXPECT_EQ(pad.leftTrigger, 255);
    // The midpoint 0.0 of GLFW's -1..1 trigger range lands on 128.
    EXPECT_EQ(pad.rightTrigger, 128);
}
