/*
 * Turns raw XInput readings into per-control values and dispatches only the values that differ
 * from the last poll. Each poll calls readState, copies the current arrays into the previous ones,
 * then recomputes every button from the bit table and every axis through axisValue. On disconnect,
 * releaseEverything reports held controls once and zeroes both arrays. Events are built on the
 * stack and passed by pointer to the director's dispatcher.
 */
#include "engine/window/XInputPadPoller.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventJoystick.h"

#include <iterator>

namespace engine {

namespace {

// Position in this table is the button index. If it had fewer than kButtonCount entries, the rest
// would be 0, and `buttons & 0` would never report a press.
constexpr uint16_t kButtonBits[XInputPadPoller::kButtonCount] = {
    platform::kXInputA,
    platform::kXInputB,
    platform::kXInputX,
    platform::kXInputY,
    platform::kXInputDpadUp,
    platform::kXInputDpadDown,
    platform::kXInputDpadLeft,
    platform::kXInputDpadRight,
    platform::kXInputLeftShoulder,
    platform::kXInputRightShoulder,
    platform::kXInputLeftThumb,
    platform::kXInputRightThumb,
    platform::kXInputStart,
    platform::kXInputBack,
};

float stickValue(int16_t raw)
{
    return static_cast<float>(raw) / 32768.0f;
}

float triggerValue(uint8_t raw)
{
    // A trigger at raw 30 gives 0, raw 31 gives about 0.122, and raw 255 gives exactly 1.0. The
    // sticks get no dead zone, so any jitter counts as a change.
    return raw <= XInputPadPoller::kTriggerDeadZone ? 0.0f : static_cast<float>(raw) / 255.0f;
}

void dispatch(EventJoystick* event)
{
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

} // namespace

uint16_t XInputPadPoller::buttonBit(int index)
{
    return index >= 0 && index < kButtonCount ? kButtonBits[index] : 0;
}

float XInputPadPoller::axisValue(const platform::XInputGamepad& gamepad, int index)
{
    switch (index) {
    case 0:
        return stickValue(gamepad.thumbLX);
    case 1:
        // Negated, so a raw 32767 (stick pushed up) gives about -1.
        return -stickValue(gamepad.thumbLY);
    case 2:
        return stickValue(gamepad.thumbRX);
    case 3:
        return -stickValue(gamepad.thumbRY);
    case 4:
        return triggerValue(gamepad.leftTrigger);
    case 5:
        return triggerValue(gamepad.rightTrigger);
    default:
        return 0.0f;
    }
}

bool XInputPadPoller::readState()
{
    state = platform::XInputState {};
    return platform::XInputGetState(static_cast<uint32_t>(padIndex), &state) == platform::kXInputSuccess;
}

void XInputPadPoller::poll()
{
    bool wasConnected = connected;
    connected = readState();
    if (!connected) {
        if (wasConnected) {
            releaseEverything();
        }
        return;
    }
    // The snapshot must come before the loops recompute the values, because each loop compares its
    // new value against this copy.
    std::copy(std::begin(buttons), std::end(buttons), std::begin(previousButtons));
    std::copy(std::begin(axes), std::end(axes), std::begin(previousAxes));

    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i] = (state.gamepad.buttons & kButtonBits[i]) != 0 ? 1 : 0;
        if (buttons[i] != previousButtons[i]) {
            dispatchButton(i, buttons[i] != 0);
        }
    }
    for (int i = 0; i < kAxisCount; ++i) {
        axes[i] = axisValue(state.gamepad, i);
        if (axes[i] != previousAxes[i]) {
            dispatchAxis(i, axes[i]);
        }
    }
}

void XInputPadPoller::releaseEverything()
{
    std::copy(std::begin(buttons), std::end(buttons), std::begin(previousButtons));
    std::copy(std::begin(axes), std::end(axes), std::begin(previousAxes));
    std::fill(std::begin(buttons), std::end(buttons), 0);
    std::fill(std::begin(axes), std::end(axes), 0.0f);
    for (int i = 0; i < kButtonCount; ++i) {
        if (previousButtons[i] != 0) {
            dispatchButton(i, false);
        }
    }
    for (int i = 0; i < kAxisCount; ++i) {
        if (previousAxes[i] != 0.0f) {
            dispatchAxis(i, 0.0f);
        }
    }
    // Zeroing the previous arrays means a pad that reconnects with a control held dispatches that
    // control as a fresh press on its first poll.
    std::fill(std::begin(previousButtons), std::end(previousButtons), 0);
    std::fill(std::begin(previousAxes), std::end(previousAxes), 0.0f);
}

void XInputPadPoller::dispatchButton(int button, bool pressed)
{
    // The event lives only for the dispatchEvent call, so a handler must not keep its pointer.
    EventJoystick event(EventJoystick::Kind::BUTTON);
    event.setPad(padIndex);
    event.setButton(button);
    event.setPressed(pressed);
    dispatch(&event);
}

void XInputPadPoller::dispatchAxis(int axis, float value)
{
    EventJoystick event(EventJoystick::Kind::AXIS);
    event.setPad(padIndex);
    event.setAxe(EventJoystick::Axe { axis, value });
    dispatch(&event);
}

} // namespace engine
