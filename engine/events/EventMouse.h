#pragma once

#include "engine/events/Event.h"

#include <cstdint>

namespace engine {

// A mouse button, move or scroll. The cursor is in design points with the
// origin at the bottom left (for SCROLL the window position the view gives).
class EventMouse : public Event {
public:
    enum class MouseEventType : int32_t {
        MOUSE_NONE = 0,
        MOUSE_DOWN = 1,
        MOUSE_UP = 2,
        MOUSE_MOVE = 3,
        MOUSE_SCROLL = 4,
    };

    // Cursor and scroll data 0, no button (-1).
    explicit EventMouse(MouseEventType mouseEventType);

    MouseEventType getMouseEventType() const { return _mouseEventType; }

    void setMouseButton(int button) { _mouseButton = button; }
    int getMouseButton() const { return _mouseButton; }

    void setCursorPosition(float x, float y)
    {
        _cursorX = x;
        _cursorY = y;
    }
    float getCursorX() const { return _cursorX; }
    float getCursorY() const { return _cursorY; }

    void setScrollData(float scrollX, float scrollY)
    {
        _scrollX = scrollX;
        _scrollY = scrollY;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

private:
    MouseEventType _mouseEventType;
    int32_t _mouseButton = -1;
    float _cursorX = 0.0f;
    float _cursorY = 0.0f;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
};

} // namespace engine
