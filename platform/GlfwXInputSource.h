#pragma once

#include "platform/XInput.h"

struct GLFWgamepadstate;

namespace platform {

// Reads XInput pad i from GLFW joystick i when GLFW knows it as a gamepad.
// GLFW must be initialised (by the window); before that, no pad is connected.
class GlfwXInputSource : public XInputSource {
public:
    static GlfwXInputSource& shared();

    bool readPad(uint32_t index, XInputGamepad* gamepad) override;

    // Converts GLFW's gamepad state (axes -1 to 1, stick y positive down,
    // triggers -1 released to 1 pulled) to the XInput record. The guide
    // button has no XInput bit and is dropped.
    static XInputGamepad toXInput(const GLFWgamepadstate& state);
};

} // namespace platform
