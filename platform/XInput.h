#pragma once

#include <cstdint>

namespace platform {

// The XInput gamepad record: button bits, triggers 0 to 255, thumbsticks
// -32768 to 32767 with y positive up.
struct XInputGamepad {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// A read of one pad: the packet number grows whenever the gamepad record changes.
struct XInputState {
    uint32_t packetNumber = 0;
    XInputGamepad gamepad;
};

constexpr uint16_t kXInputDpadUp = 0x0001;
constexpr uint16_t kXInputDpadDown = 0x0002;
constexpr uint16_t kXInputDpadLeft = 0x0004;
constexpr uint16_t kXInputDpadRight = 0x0008;
constexpr uint16_t kXInputStart = 0x0010;
constexpr uint16_t kXInputBack = 0x0020;
constexpr uint16_t kXInputLeftThumb = 0x0040;
constexpr uint16_t kXInputRightThumb = 0x0080;
constexpr uint16_t kXInputLeftShoulder = 0x0100;
constexpr uint16_t kXInputRightShoulder = 0x0200;
constexpr uint16_t kXInputA = 0x1000;
constexpr uint16_t kXInputB = 0x2000;
constexpr uint16_t kXInputX = 0x4000;
constexpr uint16_t kXInputY = 0x8000;

constexpr uint32_t kXInputSuccess = 0;
constexpr uint32_t kXInputDeviceNotConnected = 1167;
// User indices 0 to 3 exist; higher ones are never connected.
constexpr uint32_t kXInputMaxPads = 4;

// Where pad states come from. The default source reads GLFW gamepads; tests
// install a FakeXInputSource.
class XInputSource {
public:
    virtual ~XInputSource() = default;
    // Fills *gamepad and returns true when pad `index` (below kXInputMaxPads) is connected.
    virtual bool readPad(uint32_t index, XInputGamepad* gamepad) = 0;
};

// Zeroes *state and reads pad `userIndex` into it. Returns kXInputSuccess, or
// kXInputDeviceNotConnected for a missing pad, an index of 4 or more, or a
// null state.
uint32_t XInputGetState(uint32_t userIndex, XInputState* state);

// Replaces the pad source; null goes back to the GLFW gamepads. The source is
// not owned and must outlive its use. Main thread only.
void setXInputSource(XInputSource* source);

} // namespace platform
