/*
 * Keeps a connected flag and a gamepad record per pad; the setters write them and readPad copies
 * them out.
 */
#include "platform/FakeXInputSource.h"

namespace platform {

bool FakeXInputSource::readPad(uint32_t index, XInputGamepad* gamepad)
{
    // The index test comes first, so _pads is never indexed out of range.
    if (index >= kXInputMaxPads || !_pads[index].connected) {
        return false;
    }
    *gamepad = _pads[index].gamepad;
    return true;
}

void FakeXInputSource::setConnected(uint32_t index, bool connected)
{
    if (index < kXInputMaxPads) {
        _pads[index].connected = connected;
    }
}

void FakeXInputSource::setGamepad(uint32_t index, const XInputGamepad& gamepad)
{
    if (index < kXInputMaxPads) {
        _pads[index].connected = true;
        _pads[index].gamepad = gamepad;
    }
}

} // namespace platform
