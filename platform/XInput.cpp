/*
 * Answers XInput-style pad queries from a replaceable source, falling back to the shared GLFW
 * source while none is set, and numbers each pad's changes so a reader can tell whether the record
 * moved since its last read. The per-pad trackers are not reset when the source is replaced, so
 * numbering carries on across a swap.
 */
#include "platform/XInput.h"

#include "platform/GlfwXInputSource.h"

#include <cstring>

namespace platform {

namespace {

XInputSource* g_source = nullptr;

// Last record and packet number per pad, so that a change bumps the number.
struct PacketTracker {
    XInputGamepad last;
    uint32_t packet = 0;
};
PacketTracker g_packets[kXInputMaxPads];

bool sameGamepad(const XInputGamepad& a, const XInputGamepad& b)
{
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger
        && a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

} // namespace

uint32_t XInputGetState(uint32_t userIndex, XInputState* state)
{
    if (!state) {
        return kXInputDeviceNotConnected;
    }
    *state = XInputState {};
    if (userIndex >= kXInputMaxPads) {
        return kXInputDeviceNotConnected;
    }
    XInputSource* source = g_source ? g_source : &GlfwXInputSource::shared();
    XInputGamepad gamepad;
    if (!source->readPad(userIndex, &gamepad)) {
        return kXInputDeviceNotConnected;
    }
    PacketTracker& tracker = g_packets[userIndex];
    // A read equal to the last one keeps its number: a pad at rest reads packet 0, since the
    // tracker starts from a default record, and pressing A makes it 1.
    if (!sameGamepad(tracker.last, gamepad)) {
        tracker.last = gamepad;
        ++tracker.packet;
    }
    state->packetNumber = tracker.packet;
    state->gamepad = gamepad;
    return kXInputSuccess;
}

void setXInputSource(XInputSource* source)
{
    g_source = source;
}

} // namespace platform
