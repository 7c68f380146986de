/*
 * Holds the state every menu item shares: the selected, pressed and disabled flags, the select and
 * press sounds, the callbacks, and mouse hit tests against the content rectangle. A menu drives it
 * through select, unselect, activate and setPressed. Subclasses such as the label selector
 * override select and the hit tests.
 */
#include "game/ui/dzMenuItem.h"

#include "engine/events/EventMouse.h"
#include "game/app/audio/dzAudioManager.h"

bool dzMenuItem::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

void dzMenuItem::selectSilently()
{
    // Saves the flag and restores it after the select, so a silent select leaves the item's sound
    // setting as it was.
    const bool sound = soundEnabled;
    soundEnabled = false;
    select();
    soundEnabled = sound;
}

void dzMenuItem::select()
{
    // The sound plays only on the change from unselected to selected, while the callback runs on
    // every call.
    if (soundEnabled && !selected && selectSound) {
        dzAudioManager::getInstance()->playEvent(selectSound);
    }
    selected = true;
    if (onSelect) {
        onSelect(this);
    }
}

void dzMenuItem::unselect()
{
    selected = false;
    if (onUnselect) {
        onUnselect(this);
    }
}

void dzMenuItem::activate()
{
    if (pressSound) {
        dzAudioManager::getInstance()->playEvent(pressSound);
    }
    if (onActivate) {
        onActivate(this);
    }
}

void dzMenuItem::setPressed(bool isPressed)
{
    pressed = isPressed;
}

bool dzMenuItem::isPressed()
{
    return pressed;
}

void dzMenuItem::setDisabled(bool isDisabled)
{
    disabled = isDisabled;
}

bool dzMenuItem::containsPoint(float x, float y)
{
    return containsPoint(engine::Vec2(x, y));
}

bool dzMenuItem::containsPoint(const engine::Vec2& worldPoint)
{
    // The cursor is converted to node space, where the content rectangle starts at the origin, so
    // only the size matters. For example, a 100 by 40 item hits for local x from 0 to 100 and y
    // from 0 to 40.
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    engine::Rect rect = getItemRect();
    rect.origin = engine::Vec2(0.0f, 0.0f);
    return rect.containsPoint(local);
}

bool dzMenuItem::hitTestHover(engine::EventMouse* event)
{
    return containsPoint(event->getCursorX(), event->getCursorY());
}

bool dzMenuItem::hitTestPress(engine::EventMouse* event)
{
    return containsPoint(event->getCursorX(), event->getCursorY());
}

void dzMenuItem::setOnActivate(Callback callback)
{
    onActivate = std::move(callback);
}

void dzMenuItem::setOnSelect(Callback callback)
{
    onSelect = std::move(callback);
}

void dzMenuItem::setOnUnselect(Callback callback)
{
    onUnselect = std::move(callback);
}

void dzMenuItem::setSelectSound(const char* path)
{
    selectSound = path;
}

void dzMenuItem::setPressSound(const char* path)
{
    pressSound = path;
}

bool dzMenuItem::isSelected()
{
    return selected;
}

bool dzMenuItem::isDisabled()
{
    return disabled;
}

engine::Rect dzMenuItem::getItemRect()
{
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    // Subtracts the anchor's share of the size from the anchor in points to get the lower-left
    // corner in the item's own space.
    const engine::Vec2 origin
        = getAnchorPointInPoints() - engine::Vec2(anchor.x * size.width, anchor.y * size.height);
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}
