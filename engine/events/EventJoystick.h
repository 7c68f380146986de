#pragma once

#include "engine/events/Event.h"

#include <cstdint>

namespace engine {

// A gamepad button or axis change. Buttons are numbered 0 to 13 and axes 0 to
// 5 as the pad poller defines them; pads are 0 and 1.
class EventJoystick : public Event {
public:
    enum class Kind : int32_t {
        BUTTON = 0,
        AXIS = 1,
    };

    struct Axe {
        int32_t axis = 0;
        float value = 0.0f;
    };

    // Every field zero except the kind.
    explicit EventJoystick(Kind kind);

    Kind getKind() const { return _kind; }

    bool isPressed() const { return _pressed; }
    void setPressed(bool pressed) { _pressed = pressed; }
    int getButton() const { return _button; }
    void setButton(int button) { _button = button; }
    int getPad() const { return _pad; }
    void setPad(int pad) { _pad = pad; }
    const Axe& getAxe() const { return _axe; }
    void setAxe(const Axe& axe) { _axe = axe; }

private:
    Kind _kind;
    bool _pressed = false;
    int32_t _button = 0;
    int32_t _pad = 0;
    Axe _axe;
};

} // namespace engine
