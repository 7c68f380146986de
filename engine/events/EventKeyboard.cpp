/*
 * The static asserts check that each implicitly numbered key run ends at its explicit last value.
 */
#include "engine/events/EventKeyboard.h"

namespace engine {

// KEY_F1 is 44, so eleven implicit steps reach 55.
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_F12) == 55);
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_9) == 82);
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_Z) == 146);

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD)
    , _keyCode(keyCode)
    , _isPressed(isPressed)
{
}

} // namespace engine
