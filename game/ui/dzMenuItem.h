#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Node.h"

#include <functional>

namespace engine {
class EventMouse;
}

// The selectable, pressable element every menu widget derives from. It keeps
// four independent state flags, two sound paths and three callbacks; a dzMenu
// decides which item is current and calls these operations. Widgets override
// the virtual operations to change their look and call the base select first
// (or repeat the base steps of the others).
//
// The callbacks are owned by the item; the sound paths are borrowed (string
// literals) and played through dzAudioManager. Main thread only.
class dzMenuItem : public engine::Node {
public:
    using Callback = std::function<void(dzMenuItem*)>;

    dzMenuItem() = default;
    ~dzMenuItem() override = default;

    // The node's init, then anchor point (0.5, 0.5). The content size stays
    // (0, 0) until the widget sets it.
    bool init() override;

    // select() with the select sound suppressed; the sound flag is restored.
    virtual void selectSilently();
    // Plays the select sound on the change to selected (while the sound flag is
    // set), marks the item selected and calls onSelect, also when the item was
    // selected already.
    virtual void select();
    // Clears the selected flag and calls onUnselect. No sound.
    virtual void unselect();
    // Plays the press sound and calls onActivate; neither flag is tested here.
    virtual void activate();
    virtual void setPressed(bool pressed);
    virtual bool isPressed();
    virtual void setDisabled(bool disabled);
    // A point on the item's rectangle, edges included, in world points.
    virtual bool containsPoint(float x, float y);
    virtual bool containsPoint(const engine::Vec2& worldPoint);
    // The cursor of the mouse event (design points, origin bottom left) on the item.
    virtual bool hitTestHover(engine::EventMouse* event);
    virtual bool hitTestPress(engine::EventMouse* event);
    virtual void setOnActivate(Callback callback);
    virtual void setOnSelect(Callback callback);
    virtual void setOnUnselect(Callback callback);
    virtual void setSelectSound(const char* path);
    virtual void setPressSound(const char* path);
    virtual bool isSelected();
    virtual bool isDisabled();
    // The item's rectangle in its own space: (0, 0, width, height).
    virtual engine::Rect getItemRect();

    bool selected = false;
    bool disabled = false;
    bool soundEnabled = true;
    bool pressed = false;
    const char* selectSound = nullptr;
    const char* pressSound = nullptr;
    Callback onActivate;
    Callback onSelect;
    Callback onUnselect;
};
