/*
 * Declares the keyboard event, which carries one key code and whether it was pressed. The key
 * codes are sparse: most keys have explicit values with gaps between them. Only three runs are
 * contiguous and numbered implicitly: F1 to F12, 0 to 9, and A to Z. Arithmetic on codes is valid
 * only inside one of these runs. EventListenerKeyboard reads the two fields and picks its pressed
 * or released callback.
 */
#pragma once

#include "engine/events/Event.h"

#include <cstdint>

namespace engine {

// One key press or release. Repeats are never produced.
class EventKeyboard : public Event {
public:
    // The key codes the window view produces; a key it cannot map is KEY_NONE.
    enum class KeyCode : int32_t {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_CAPS_LOCK = 11,
        KEY_SHIFT = 12,
        KEY_CTRL = 13,
        KEY_ALT = 14,
        KEY_MENU = 15,
        KEY_SUPER = 16,
        KEY_INSERT = 17,
        KEY_DELETE = 20,
        KEY_END = 21,
        KEY_LEFT_ARROW = 23,
        KEY_RIGHT_ARROW = 24,
        KEY_UP_ARROW = 25,
        KEY_DOWN_ARROW = 26,
        KEY_NUM_LOCK = 27,
        KEY_KP_PLUS = 28,
        KEY_KP_MINUS = 29,
        KEY_KP_MULTIPLY = 30,
        KEY_KP_DIVIDE = 31,
        KEY_KP_ENTER = 32,
        KEY_HOME = 33,
        KEY_PG_UP = 35,
        KEY_PG_DOWN = 41,
        // F2 to F11 follow implicitly as 45 to 54, so F12's explicit 55 must stay exactly one past
        // F11. The static assert in the .cpp fails if an entry is inserted or removed here.
        KEY_F1 = 44,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12 = 55,
        KEY_SPACE = 56,
        KEY_APOSTROPHE = 64,
        KEY_COMMA = 69,
        KEY_MINUS = 70,
        KEY_PERIOD = 71,
        KEY_SLASH = 72,
        // The digits run from 73 to 82, so KEY_0 + 5 is KEY_5 (78). Any other arithmetic between
        // codes crosses gaps.
        KEY_0 = 73,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9 = 82,
        KEY_SEMICOLON = 84,
        KEY_EQUAL = 86,
        KEY_LEFT_BRACKET = 116,
        KEY_BACK_SLASH = 117,
        KEY_RIGHT_BRACKET = 118,
        KEY_GRAVE = 120,
        // The letters run from 121 to 146, 26 consecutive values. The static assert on KEY_Z
        // guards the count.
        KEY_A = 121,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z = 146,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace engine
