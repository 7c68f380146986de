#pragma once

#include "engine/events/EventJoystick.h"
#include "engine/events/EventKeyboard.h"

#include <array>
#include <cstdint>

namespace engine {
class Event;
class EventDispatcher;
class EventListenerJoystick;
class EventListenerKeyboard;
} // namespace engine

// The game's own controls: players, menus and scenes listen to these and
// never look at keys or pad buttons.
enum kDzControl : int32_t {
    kDzControlNone = 0,
    kDzControlJump = 1,
    kDzControlLeft = 2,
    kDzControlRight = 3,
    kDzControlMenuRight = 4,
    kDzControlMenuLeft = 5,
    kDzControlMenuUp = 6,
    kDzControlMenuDown = 7,
    kDzControlEnter = 8,
    kDzControlBack = 9,
    kDzControlRestart = 10,
    kDzControlPause = 11,
    kDzControlConfirm = 12,
    kDzControlPreviousBoard = 13,
    kDzControlNextBoard = 14,
    kDzControlListUp = 15,
    kDzControlListDown = 16,
    kDzControlKeyT = 19,
};

// The name of the custom event that carries a dzControlInput.
inline constexpr const char* kDzControlEventName = "DZ_EVENT_CONTROL";

// The user data of "DZ_EVENT_CONTROL"; it lives for the dispatch only.
struct dzControlInput {
    kDzControl control = kDzControlNone;
    // True when the control goes down, false when it comes up.
    bool pressed = false;
    // 0 or 1 for a player's control (the pad index for pad input), -1 for any player.
    int32_t player = -1;
};

struct dzKeyControlRow {
    engine::EventKeyboard::KeyCode key;
    int32_t player;
    kDzControl control;
};

// The player of a pad row is the pad's index.
struct dzPadButtonControlRow {
    int32_t button;
    kDzControl control;
};

// A control presses when the axis crosses its threshold outwards (below low,
// above high) and releases when it crosses back; a value exactly on a
// threshold has not crossed it.
struct dzPadAxisControlRow {
    int32_t axis;
    float low;
    float high;
    kDzControl lowControl;
    kDzControl highControl;
};

extern const std::array<dzKeyControlRow, 29> kKeyboardControlMap;
extern const std::array<dzPadButtonControlRow, 12> kPadButtonControlMap;
extern const std::array<dzPadAxisControlRow, 6> kPadAxisControlMap;

// Turns keyboard and pad events into "DZ_EVENT_CONTROL" events: for every row
// of the tables above that matches a raw event, in table order, one control
// event is dispatched through the director's event dispatcher, nested inside
// the raw event's dispatch, and reaches all its listeners before the next row
// is looked at. One key can so give several controls (Escape: back, then
// pause).
//
// The constructor registers a keyboard and a pad listener with fixed priority
// 1 on the director's event dispatcher and keeps that dispatcher and both
// listeners retained; the destructor removes the listeners and releases all
// three, so it is safe after the director has gone. The game makes one
// instance at start-up and keeps it for the run. Main thread only.
class dzInputDispatcher {
public:
    dzInputDispatcher();
    ~dzInputDispatcher();
    dzInputDispatcher(const dzInputDispatcher&) = delete;
    dzInputDispatcher& operator=(const dzInputDispatcher&) = delete;

    // Dispatches one control event carrying {control, pressed, player} through
    // the director's dispatcher; true when a listener stopped it.
    static bool dispatchControl(kDzControl control, bool pressed, int player);

    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onButtonPressed(int button, int pad, engine::Event* event);
    void onButtonReleased(int button, int pad, engine::Event* event);
    // Input of pads other than 0 and 1, or of axes outside 0 to 9, is ignored.
    void onAxisMoved(const engine::EventJoystick::Axe& axe, int pad, engine::Event* event);

private:
    static constexpr int kPads = 2;
    static constexpr int kAxes = 10;

    void onKey(engine::EventKeyboard::KeyCode key, bool pressed);
    void onButton(int button, int pad, bool pressed);

    // The last value seen per pad and axis; 0 at start, so the first
    // movement past a threshold presses.
    float _previousAxisValues[kPads][kAxes] = {};
    engine::EventListenerKeyboard* _keyboardListener = nullptr;
    engine::EventListenerJoystick* _padListener = nullptr;
    // The dispatcher the listeners were added to, retained.
    engine::EventDispatcher* _eventDispatcher = nullptr;
};
