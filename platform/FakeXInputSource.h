#pragma once

#include "platform/XInput.h"

namespace platform {

// Pads whose state tests set directly. All pads start disconnected with a
// zero record. Install it with setXInputSource(&fake) and uninstall it with
// setXInputSource(nullptr) before it is destroyed.
class FakeXInputSource : public XInputSource {
public:
    bool readPad(uint32_t index, XInputGamepad* gamepad) override;

    // Indices of kXInputMaxPads or more are ignored.
    void setConnected(uint32_t index, bool connected);
    // Also marks the pad connected.
    void setGamepad(uint32_t index, const XInputGamepad& gamepad);

private:
    struct Pad {
        bool connected = false;
        XInputGamepad gamepad;
    };
    Pad _pads[kXInputMaxPads];
};

} // namespace platform
