/*
 * Turns raw keyboard and pad events into the game's control events through three lookup tables.
 * Keys and buttons map directly to a press or release of each matching control. Axes press and
 * release controls as the value crosses a threshold, comparing against the last value kept per pad
 * and axis. Every matching row dispatches, in table order, so a single input can raise several
 * controls.
 */
#include "game/app/input/dzInputDispatcher.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerJoystick.h"
#include "engine/events/EventListenerKeyboard.h"

using Key = engine::EventKeyboard::KeyCode;

// Player 0 plays with the arrows and space, and player 1 with W, A and D. Rows with -1 serve menus
// for any player. W, for player 1, raises jump and then previous-board. Space raises jump for
// player 0 and then confirm. Keypad Enter raises confirm and then enter.
const std::array<dzKeyControlRow, 29> kKeyboardControlMap = { {
    { Key::KEY_UP_ARROW, 0, kDzControlJump },
    { Key::KEY_SPACE, 0, kDzControlJump },
    { Key::KEY_LEFT_ARROW, 0, kDzControlLeft },
    { Key::KEY_RIGHT_ARROW, 0, kDzControlRight },
    { Key::KEY_W, 1, kDzControlJump },
    { Key::KEY_A, 1, kDzControlLeft },
    { Key::KEY_D, 1, kDzControlRight },
    { Key::KEY_E, 1, kDzControlListUp },
    { Key::KEY_F, 1, kDzControlListDown },
    { Key::KEY_W, 1, kDzControlPreviousBoard },
    { Key::KEY_S, 1, kDzControlNextBoard },
    { Key::KEY_UP_ARROW, 1, kDzControlPreviousBoard },
    { Key::KEY_DOWN_ARROW, 1, kDzControlNextBoard },
    { Key::KEY_W, -1, kDzControlMenuUp },
    { Key::KEY_A, -1, kDzControlMenuLeft },
    { Key::KEY_D, -1, kDzControlMenuRight },
    { Key::KEY_S, -1, kDzControlMenuDown },
    { Key::KEY_UP_ARROW, -1, kDzControlMenuUp },
    { Key::KEY_DOWN_ARROW, -1, kDzControlMenuDown },
    { Key::KEY_LEFT_ARROW, -1, kDzControlMenuLeft },
    { Key::KEY_RIGHT_ARROW, -1, kDzControlMenuRight },
    { Key::KEY_ESCAPE, -1, kDzControlBack },
    { Key::KEY_BACKSPACE, -1, kDzControlBack },
    { Key::KEY_ESCAPE, -1, kDzControlPause },
    { Key::KEY_SPACE, -1, kDzControlConfirm },
    { Key::KEY_KP_ENTER, -1, kDzControlConfirm },
    { Key::KEY_KP_ENTER, -1, kDzControlEnter },
    { Key::KEY_R, -1, kDzControlRestart },
    { Key::KEY_T, -1, kDzControlKeyT },
} };

// Buttons as the pad poller numbers them: 0 A, 1 B, 2 X, 4 to 7 the d-pad
// (up, down, left, right), 12 Start, 13 Back.
const std::array<dzPadButtonControlRow, 12> kPadButtonControlMap = { {
    { 0, kDzControlJump },
    { 6, kDzControlLeft },
    { 7, kDzControlRight },
    { 4, kDzControlMenuUp },
    { 5, kDzControlMenuDown },
    { 6, kDzControlMenuLeft },
    { 7, kDzControlMenuRight },
    { 1, kDzControlBack },
    { 12, kDzControlPause },
    { 0, kDzControlConfirm },
    { 2, kDzControlEnter },
    { 13, kDzControlRestart },
} };

// Axes: 0 left stick x, 1 left stick y (down positive), 4 and 5 the triggers.
const std::array<dzPadAxisControlRow, 6> kPadAxisControlMap = { {
    { 0, -0.5f, 0.5f, kDzControlLeft, kDzControlRight },
    { 0, -0.5f, 0.5f, kDzControlMenuLeft, kDzControlMenuRight },
    { 1, -0.5f, 0.5f, kDzControlMenuUp, kDzControlMenuDown },
    { 1, -0.5f, 0.5f, kDzControlListUp, kDzControlListDown },
    { 4, 0.25f, 0.5f, kDzControlNone, kDzControlPreviousBoard },
    { 5, 0.25f, 0.5f, kDzControlNone, kDzControlNextBoard },
} };

// The listener lambdas capture this, so the instance must outlive its registration; the destructor
// removes both listeners before the object goes.
dzInputDispatcher::dzInputDispatcher()
{
    // Retained so that the destructor removes the listeners from this same dispatcher.
    _eventDispatcher = engine::Director::getInstance()->getEventDispatcher();
    _eventDispatcher->retain();

    _keyboardListener = engine::EventListenerKeyboard::create();
    _keyboardListener->retain();
    _keyboardListener->onKeyPressed = [this](Key key, engine::Event* event) { onKeyPressed(key, event); };
    _keyboardListener->onKeyReleased = [this](Key key, engine::Event* event) { onKeyReleased(key, event); };
    _eventDispatcher->addEventListenerWithFixedPriority(_keyboardListener, 1);

    _padListener = engine::EventListenerJoystick::create();
    _padListener->retain();
    _padListener->onButtonPressed
        = [this](int button, int pad, engine::Event* event) { onButtonPressed(button, pad, event); };
    _padListener->onButtonReleased
        = [this](int button, int pad, engine::Event* event) { onButtonReleased(button, pad, event); };
    _padListener->onAxis = [this](const engine::EventJoystick::Axe& axe, int pad, engine::Event* event) {
        onAxisMoved(axe, pad, event);
    };
    _eventDispatcher->addEventListenerWithFixedPriority(_padListener, 1);
}

dzInputDispatcher::~dzInputDispatcher()
{
    _eventDispatcher->removeEventListener(_keyboardListener);
    _eventDispatcher->removeEventListener(_padListener);
    _keyboardListener->release();
    _padListener->release();
    _eventDispatcher->release();
}

// Static, so it can be called without an instance. It uses the director's current dispatcher, not
// _eventDispatcher.
bool dzInputDispatcher::dispatchControl(kDzControl control, bool pressed, int player)
{
    // Lives on this stack frame, and the event points at it, so a listener must not keep the
    // user-data pointer after the dispatch returns.
    dzControlInput input;
    input.control = control;
    input.pressed = pressed;
    input.player = player;
    engine::EventCustom event(kDzControlEventName);
    event.setUserData(&input);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    // Read after every listener has run: true when one of them stopped the event.
    return event.isStopped();
}

void dzInputDispatcher::onKey(Key key, bool pressed)
{
    // Every matching row dispatches, not just the first, in table order.
    for (const dzKeyControlRow& row : kKeyboardControlMap) {
        if (row.key == key) {
            dispatchControl(row.control, pressed, row.player);
        }
    }
}

void dzInputDispatcher::onKeyPressed(Key key, engine::Event*)
{
    onKey(key, true);
}

void dzInputDispatcher::onKeyReleased(Key key, engine::Event*)
{
    onKey(key, false);
}

void dzInputDispatcher::onButton(int button, int pad, bool pressed)
{
    for (const dzPadButtonControlRow& row : kPadButtonControlMap) {
        if (row.button == button) {
            // The pad index is passed on as the player, with no range check here, unlike axis
            // input.
            dispatchControl(row.control, pressed, pad);
        }
    }
}

void dzInputDispatcher::onButtonPressed(int button, int pad, engine::Event*)
{
    onButton(button, pad, true);
}

void dzInputDispatcher::onButtonReleased(int button, int pad, engine::Event*)
{
    onButton(button, pad, false);
}

void dzInputDispatcher::onAxisMoved(const engine::EventJoystick::Axe& axe, int pad, engine::Event*)
{
    // Guards the indexing of _previousAxisValues just below.
    if (pad < 0 || pad >= kPads || axe.axis < 0 || axe.axis >= kAxes) {
        return;
    }
    const float value = axe.value;
    // Compared with the previous value, so only a crossing acts and holding the stick past a
    // threshold dispatches nothing more.
    const float previous = _previousAxisValues[pad][axe.axis];
    // Axis 0 moving from 0 to -0.7 makes lowPressed true in both axis-0 rows: left, then
    // menu-left. A later move to 0.8 releases both low controls and presses both high ones.
    for (const dzPadAxisControlRow& row : kPadAxisControlMap) {
        if (row.axis != axe.axis) {
            continue;
        }
        // Strict on both sides: a value on a threshold has not crossed it.
        const bool lowPressed = value < row.low && row.low < previous;
        const bool lowReleased = value > row.low && row.low > previous;
        const bool highPressed = value > row.high && row.high > previous;
        const bool highReleased = value < row.high && row.high < previous;
        // A jump from one side to the other in one poll releases the old side first.
        if (lowReleased) {
            dispatchControl(row.lowControl, false, pad);
        }
        if (highReleased) {
            dispatchControl(row.highControl, false, pad);
        }
        if (lowPressed) {
            dispatchControl(row.lowControl, true, pad);
        }
        if (highPressed) {
            dispatchControl(row.highControl, true, pad);
        }
    }
    // Stored only after all rows, so every row compares against the same earlier value.
    _previousAxisValues[pad][axe.axis] = value;
}
