/*
 * Shows a game mode on a board, with up and down arrows that step through the modes. init fills
 * `_options`, finds the index of the given mode and builds the board, label and arrows around the
 * board's centre. onEnter registers its own control and mouse listeners, and onExit removes them.
 * Controls, clicks, mouse moves and the wheel become arrow presses; a release or a wheel step
 * moves `_currentIndex` through selectNextOption or selectPreviousOption, which clamp the index,
 * refresh the arrows' disabled state and relabel the board. lock and restoreModeTitle swap in a
 * fixed title and back, holding the arrows' pressed state meanwhile.
 */
#include "game/ui/widgets/dzGameModeButton.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kArrowUp = 2;
constexpr int kArrowDown = 3;
// The arrows sit this many points above and below the board's centre.
constexpr float kArrowOffset = 14.0f;
// How long a wheel step keeps its arrow shown as pressed.
constexpr float kScrollPressSeconds = 0.1f;

std::string localised(const char* key)
{
    return dzLocalization::getInstance()->getText(key);
}

// Skips the call when nothing changes, since a setPressed override can redraw.
void setPressedIfChanged(dzMenuItem* item, bool pressed)
{
    if (item->isPressed() != pressed) {
        item->setPressed(pressed);
    }
}

} // namespace

dzGameModeButton* dzGameModeButton::create(int mode)
{
    auto* button = new dzGameModeButton();
    if (!button->init(mode)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

std::string dzGameModeButton::modeName(int mode)
{
    switch (mode) {
    case 0:
        return localised("game_mode_arcade");
    case 1:
        return localised("game_mode_campaign");
    case 2:
        return localised("game_mode_multiplayer");
    default:
        return "";
    }
}

bool dzGameModeButton::init(int mode)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    // Up walks towards multiplayer, down towards arcade.
    _options = { 2, 1, 0 };
    _currentIndex = 0;
    // Mode 0 (arcade) gives index 2. A mode not in the list leaves index 0.
    for (size_t i = 0; i < _options.size(); ++i) {
        if (_options[i] == mode) {
            _currentIndex = static_cast<int>(i);
        }
    }
    _locked = false;
    setCascadeOpacityEnabled(true);
    _mouseHeld = false;
    _savedDownPressed = false;
    _savedUpPressed = false;

    board = _frames.createSprite(kNormalFrame);
    label = dzCreateLabel(kFont, "", engine::TextHAlignment::CENTER);
    upArrow = dzArrowButton::create(kArrowUp, true);
    downArrow = dzArrowButton::create(kArrowDown, true);
    if (!board || !label || !upArrow || !downArrow) {
        return false;
    }
    addChild(board);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setDimensions(100, 37);
    dzUseNearestFiltering(label);
    addChild(label);
    for (dzArrowButton* arrow : { upArrow, downArrow }) {
        arrow->setCascadeOpacityEnabled(true);
        addChild(arrow);
    }
    // The item takes the board's size, so its centre and hit tests follow the board.
    setContentSize(board->getContentSize());
    const engine::Vec2 centre(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    board->setPosition(centre);
    label->setPosition(centre + engine::Vec2(1.0f, 2.0f));
    upArrow->setPosition(centre + engine::Vec2(0.0f, kArrowOffset));
    downArrow->setPosition(centre + engine::Vec2(0.0f, -kArrowOffset));

    // The index must be set before updateArrows; with index 2 only the up arrow stays enabled.
    setMode(mode);
    updateArrows();
    return true;
}

void dzGameModeButton::onEnter()
{
    dzMenuItem::onEnter();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listener is kept so onExit can remove it. Both listeners capture `this`, so they must go
    // before the node does.
    _controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    dispatcher->addEventListenerWithSceneGraphPriority(_controlListener, this);
    engine::EventListenerMouse* mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [this](engine::Event* event) { onMouseButton(event); };
    mouse->onMouseUp = [this](engine::Event* event) { onMouseButton(event); };
    mouse->onMouseMove = [this](engine::Event* event) { onMouseMove(event); };
    mouse->onMouseScroll = [this](engine::Event* event) { onMouseScroll(event); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
}

void dzGameModeButton::onExit()
{
    dzMenuItem::onExit();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (_controlListener) {
        dispatcher->removeEventListener(_controlListener);
        _controlListener = nullptr;
    }
    // Removes the mouse listener, which was registered against this node.
    dispatcher->removeEventListenersForTarget(this, false);
}

void dzGameModeButton::setMode(int mode)
{
    // Stored so restoreModeTitle can put the name back after a lock.
    _currentMode = mode;
    label->setString(modeName(mode));
    label->setColor(engine::Color3B(0, 0, 0));
    label->enableShadow(engine::Color4B(255, 255, 255, 255), engine::Size(0.0f, -1.0f), 1);
}

void dzGameModeButton::selectNextOption()
{
    // At the last index it stays there; the label is set again all the same.
    _currentIndex = std::min(_currentIndex + 1, static_cast<int>(_options.size()) - 1);
    updateArrows();
    setMode(_options[static_cast<size_t>(_currentIndex)]);
}

void dzGameModeButton::selectPreviousOption()
{
    _currentIndex = std::max(_currentIndex - 1, 0);
    updateArrows();
    setMode(_options[static_cast<size_t>(_currentIndex)]);
}

void dzGameModeButton::updateArrows()
{
    // Up is disabled at index 0 (multiplayer) and down at the last (arcade). Each flag is written
    // only on change.
    const bool upDisabled = _currentIndex == 0;
    const bool downDisabled = _currentIndex == static_cast<int>(_options.size()) - 1;
    if (upArrow->isDisabled() != upDisabled) {
        upArrow->setDisabled(upDisabled);
    }
    if (downArrow->isDisabled() != downDisabled) {
        downArrow->setDisabled(downDisabled);
    }
}

void dzGameModeButton::moveTo(const engine::Vec2& position)
{
    // Stopping the tagged glide lets a new moveTo start from wherever the board is now.
    stopActionByTag(kMoveTag);
    engine::Action* glide = engine::EaseInOut::create(engine::MoveTo::create(kMoveSeconds, position), 2.0f);
    glide->setTag(kMoveTag);
    runAction(glide);
    if (dzAudioManager* audio = dzAudioManager::getInstance()) {
        audio->playEvent(kMoveSound);
    }
}

void dzGameModeButton::lock(const char* titleKey)
{
    // `_currentMode` is left alone, so restoreModeTitle can return to it.
    _locked = true;
    fadeArrows(false);
    label->setString(localised(titleKey));
}

void dzGameModeButton::fadeArrows(bool in)
{
    for (dzArrowButton* arrow : { upArrow, downArrow }) {
        // This replaces a fade still in flight, and also cancels a pending wheel step queued by
        // scrollArrow.
        arrow->stopAllActions();
        arrow->runAction(in ? static_cast<engine::Action*>(engine::FadeIn::create(kFadeSeconds))
                            : static_cast<engine::Action*>(engine::FadeOut::create(kFadeSeconds)));
    }
}

void dzGameModeButton::showShopTitle()
{
    // Saves only on the first lock, so a second lock does not overwrite the saved states with the
    // arrows it has just released.
    if (!_locked) {
        _savedUpPressed = upArrow->isPressed();
        _savedDownPressed = downArrow->isPressed();
        for (dzArrowButton* arrow : { upArrow, downArrow }) {
            if (arrow->isPressed()) {
                arrow->setPressed(false);
            }
        }
    }
    lock("map_arena_shop_name");
}

void dzGameModeButton::showMainMenuTitle()
{
    lock("button_main_menu");
}

void dzGameModeButton::restoreModeTitle()
{
    // Pressed states come back only when leaving a lock. setMode then replaces the locked title.
    if (_locked) {
        upArrow->setPressed(_savedUpPressed);
        downArrow->setPressed(_savedDownPressed);
    }
    _locked = false;
    fadeArrows(true);
    setMode(_currentMode);
}

void dzGameModeButton::setPressed(bool isPressed)
{
    // Only swaps the board frame; the base item's setPressed is not called.
    pressed = isPressed;
    _frames.show(board, isPressed ? kPressedFrame : kNormalFrame);
}

void dzGameModeButton::setDisabled(bool isDisabled)
{
    disabled = isDisabled;
    // Also stops a glide started by moveTo.
    stopAllActions();
    if (isDisabled) {
        runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
            engine::CallFuncN::create([](engine::Node* node) { node->setVisible(false); }), nullptr));
    } else {
        setVisible(true);
        runAction(engine::FadeIn::create(kFadeSeconds));
    }
}

void dzGameModeButton::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    if (!input || disabled || !isVisible()) {
        return;
    }
    const bool up = input->control == kDzControlMenuUp;
    if (!up && input->control != kDzControlMenuDown) {
        return;
    }
    // While locked, only the latest up or down state is kept, for restoreModeTitle to apply.
    if (_locked) {
        (up ? _savedUpPressed : _savedDownPressed) = input->pressed;
        return;
    }
    dzArrowButton* arrow = up ? upArrow : downArrow;
    // A press only shows the arrow pressed; the step happens on release, even for a disabled
    // arrow, where the clamp leaves the index unchanged.
    if (input->pressed) {
        if (!arrow->isDisabled()) {
            arrow->setPressed(true);
        }
        return;
    }
    releaseArrowAndStep(arrow, up);
}

void dzGameModeButton::releaseArrowAndStep(dzArrowButton* arrow, bool previous)
{
    if (arrow->isPressed()) {
        arrow->setPressed(false);
    }
    if (previous) {
        selectPreviousOption();
    } else {
        selectNextOption();
    }
    arrow->activate();
}

bool dzGameModeButton::ignoresMouse() const
{
    return disabled || !isVisible() || _locked;
}

void dzGameModeButton::onMouseButton(engine::Event* event)
{
    if (ignoresMouse()) {
        return;
    }
    auto* mouse = static_cast<engine::EventMouse*>(event);
    // `_mouseHeld` follows the button even outside the board, for onMouseMove.
    const bool press = mouse->getMouseEventType() == engine::EventMouse::MouseEventType::MOUSE_DOWN;
    _mouseHeld = press;
    // A click outside the board is left to other listeners.
    if (!hitTestPress(mouse)) {
        return;
    }
    event->stopPropagation();
    // Up is tested first. An arrow that misses is released, and a hit returns before the board is
    // touched.
    for (auto [arrow, previous] : { std::pair { upArrow, true }, std::pair { downArrow, false } }) {
        if (arrow->hitTestPress(mouse)) {
            if (!press) {
                releaseArrowAndStep(arrow, previous);
            } else if (!arrow->isDisabled()) {
                arrow->setPressed(true);
            }
            return;
        }
        setPressedIfChanged(arrow, false);
    }
    // The board activates only if it is still pressed when the button goes up over it.
    if (press) {
        setPressed(true);
    } else if (isPressed()) {
        setPressed(false);
        activate();
    }
}

void dzGameModeButton::onMouseMove(engine::Event* event)
{
    if (ignoresMouse()) {
        return;
    }
    auto* mouse = static_cast<engine::EventMouse*>(event);
    // Leaving the board clears the arrow highlights. The board stays pressed only while the button
    // is held, so dragging back onto it still counts.
    if (!containsPoint(mouse->getCursorX(), mouse->getCursorY())) {
        upArrow->unselect();
        downArrow->unselect();
        if (!_mouseHeld && isPressed()) {
            setPressed(false);
        }
        return;
    }
    event->stopPropagation();
    // Both arrows are released first, then the hovered one is pressed again while the button is
    // held, which releases the board.
    setPressedIfChanged(upArrow, false);
    setPressedIfChanged(downArrow, false);
    for (auto [arrow, other] : { std::pair { upArrow, downArrow }, std::pair { downArrow, upArrow } }) {
        if (arrow->hitTestHover(mouse)) {
            if (_mouseHeld) {
                arrow->setPressed(true);
                setPressedIfChanged(this, false);
            } else {
                arrow->select();
            }
            other->unselect();
            return;
        }
    }
    // Back over the board with the button held, the board is pressed again.
    if (_mouseHeld && !isPressed()) {
        setPressed(true);
    }
    upArrow->unselect();
    downArrow->unselect();
}

void dzGameModeButton::onMouseScroll(engine::Event* event)
{
    if (ignoresMouse()) {
        return;
    }
    const float amount = static_cast<engine::EventMouse*>(event)->getScrollY();
    // Scrolling down (negative) steps towards multiplayer through the up arrow; scrolling up steps
    // towards arcade.
    if (amount < 0.0f) {
        scrollArrow(upArrow, true);
    } else if (amount > 0.0f) {
        scrollArrow(downArrow, false);
    }
}

void dzGameModeButton::scrollArrow(dzArrowButton* arrow, bool previous)
{
    // At either end the wheel does nothing, with no press shown.
    if (arrow->isDisabled()) {
        return;
    }
    // The sequence runs on the arrow, so fadeArrows' stopAllActions cancels a step still waiting.
    arrow->runAction(engine::Sequence::create(engine::CallFunc::create([arrow] { arrow->setPressed(true); }),
        engine::DelayTime::create(kScrollPressSeconds), engine::CallFunc::create([this, arrow, previous] {
            if (previous) {
                selectPreviousOption();
            } else {
                selectNextOption();
            }
            arrow->setPressed(false);
            arrow->activate();
        }),
        nullptr));
}
