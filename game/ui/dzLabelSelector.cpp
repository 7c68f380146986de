/*
 * A menu item showing a text between left and right arrow buttons. Stepping calls the user's
 * previous or next callback, then slides the old text out toward one arrow while the new text
 * slides in from the other. Input comes from the custom control event (left or right, pressed or
 * released) and, after enableMouse(), from a mouse listener. A release activates an arrow, and the
 * activation handlers installed by setOnPrevious and setOnNext route to step(). onEnter attaches
 * the listeners and onExit removes them. The mouse listener is retained so it can be added again
 * on the next enter.
 */
#include "game/ui/dzLabelSelector.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <utility>

namespace {

// Text is centred both ways, in the button colour, with a 1-point black shadow, and uses nearest
// filtering.
engine::Label* createSelectorLabel(const std::string& text, const std::string& fontFile)
{
    engine::Label* label = dzCreateLabel(fontFile, text, engine::TextHAlignment::CENTER);
    if (!label) {
        return nullptr;
    }
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setColor(kDzButtonTextColor);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(0.0f, 1.0f), 1);
    dzUseNearestFiltering(label);
    return label;
}

// The cursor on the arrow's rectangle, placed at the arrow's origin.
bool arrowHit(dzArrowButton* arrow, engine::EventMouse* event)
{
    const engine::Vec2 local
        = arrow->convertToNodeSpace(engine::Vec2(event->getCursorX(), event->getCursorY()));
    return arrow->getItemRect().containsPoint(local);
}

} // namespace

dzLabelSelector* dzLabelSelector::create(
    const std::string& text, const std::string& fontFile, bool onlyWhenSelected)
{
    auto* selector = new dzLabelSelector();
    if (!selector->init(text, fontFile, onlyWhenSelected)) {
        delete selector;
        return nullptr;
    }
    selector->autorelease();
    return selector;
}

bool dzLabelSelector::init(const std::string& text, const std::string& fontFile, bool selectedOnly)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    mouseHeld = false;
    current = createSelectorLabel(text, fontFile);
    outgoing = createSelectorLabel(text, fontFile);
    leftArrow = dzArrowButton::create(0, false);
    rightArrow = dzArrowButton::create(1, false);
    // If any of the four children failed to be created, init returns false before anything is
    // added.
    if (!current || !outgoing || !leftArrow || !rightArrow) {
        return false;
    }
    // The outgoing label stays invisible until a change animates it.
    outgoing->setOpacity(0);
    setSelectSound(dzInterfaceSound::kButtonSelect);
    addChild(current);
    addChild(outgoing);
    addChild(leftArrow);
    addChild(rightArrow);
    onlyWhenSelected = selectedOnly;
    // With onlyWhenSelected, the selector starts unselected.
    if (onlyWhenSelected) {
        unselect();
    }
    setSelectorWidth(kDefaultWidth);
    return true;
}

dzLabelSelector::~dzLabelSelector()
{
    if (_mouseListener) {
        _mouseListener->release();
    }
}

// Example: width 200 with a 20-point arrow gives a content width of 220 and a centre at x 110, so
// the arrows sit at x 10 and 210.
void dzLabelSelector::setSelectorWidth(const float& width)
{
    const engine::Size size(width + leftArrow->getContentSize().width, current->getContentSize().height);
    setContentSize(size);
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    current->setPosition(centre);
    outgoing->setPosition(centre);
    leftArrow->setPosition(centre + engine::Vec2(-width * 0.5f, 0.0f));
    rightArrow->setPosition(centre + engine::Vec2(width * 0.5f, 0.0f));
}

void dzLabelSelector::setOnPrevious(Callback callback)
{
    _onPrevious = std::move(callback);
    leftArrow->setOnActivate([this](dzMenuItem*) { stepPrevious(); });
}

void dzLabelSelector::setOnNext(Callback callback)
{
    _onNext = std::move(callback);
    rightArrow->setOnActivate([this](dzMenuItem*) { stepNext(); });
}

void dzLabelSelector::stepPrevious()
{
    step(false);
}

void dzLabelSelector::stepNext()
{
    step(true);
}

void dzLabelSelector::step(bool next)
{
    // The retain scope holds the selector for the whole step, so the callback cannot end it
    // midway.
    const dzRetainScope keep(this);
    const Callback& callback = next ? _onNext : _onPrevious;
    if (callback) {
        callback(this);
    }
    // A forward step re-enables the left arrow and a backward step the right one. The arrow in the
    // stepping direction is left as it is.
    dzArrowButton* opposite = next ? leftArrow : rightArrow;
    if (opposite->isDisabled()) {
        opposite->setDisabled(false);
    }
    animateChange(next);
}

void dzLabelSelector::animateChange(bool next)
{
    // When both labels show the same string, nothing moves.
    if (outgoing->getString() == current->getString()) {
        return;
    }
    // On next, the old text slides toward the left arrow and the new one comes in from the right;
    // previous mirrors this. Stopping the running actions and resetting positions lets rapid steps
    // restart cleanly.
    const engine::Vec2 target = next ? leftArrow->getPosition() : rightArrow->getPosition();
    const engine::Vec2 start = next ? rightArrow->getPosition() : leftArrow->getPosition();
    const engine::Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    outgoing->stopAllActions();
    outgoing->setPosition(centre);
    outgoing->setOpacity(255);
    current->stopAllActions();
    current->setPosition(start);
    current->setOpacity(0);
    outgoing->runAction(engine::Spawn::createWithTwoActions(
        engine::MoveTo::create(kSlideSeconds, target), engine::FadeTo::create(kFadeSeconds, 0)));
    current->runAction(engine::Spawn::createWithTwoActions(
        engine::MoveTo::create(kSlideSeconds, centre), engine::FadeTo::create(kFadeSeconds, 255)));
}

void dzLabelSelector::select()
{
    dzMenuItem::select();
    leftArrow->selectSilently();
    rightArrow->selectSilently();
}

void dzLabelSelector::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // Control input is ignored when it carries no data, or when the selector only listens while
    // selected and is not selected.
    if (!input || (onlyWhenSelected && !isSelected())) {
        return;
    }
    dzArrowButton* arrow = nullptr;
    if (input->control == kDzControlMenuRight) {
        arrow = rightArrow;
    } else if (input->control == kDzControlMenuLeft) {
        arrow = leftArrow;
    } else {
        return;
    }
    if (arrow->isDisabled()) {
        return;
    }
    // A press only shows the arrow as pressed. The release activates it even if the press was
    // never seen.
    if (input->pressed) {
        arrow->setPressed(true);
        return;
    }
    const dzRetainScope keep(this);
    if (arrow->isPressed()) {
        arrow->setPressed(false);
    }
    arrow->activate();
}

bool dzLabelSelector::hitTestHover(engine::EventMouse* event)
{
    // Outside the selector, at most one arrow is unpressed (left first), and the answer is false.
    if (!containsPoint(event->getCursorX(), event->getCursorY())) {
        if (leftArrow->isPressed()) {
            leftArrow->setPressed(false);
        } else if (rightArrow->isPressed()) {
            rightArrow->setPressed(false);
        }
        return false;
    }
    // Inside, both arrows are unpressed and then the hovered one takes the selection. The answer
    // is true even when neither arrow is hovered.
    leftArrow->setPressed(false);
    rightArrow->setPressed(false);
    dzArrowButton* hovered = nullptr;
    dzArrowButton* other = nullptr;
    if (leftArrow->hitTestHover(event)) {
        hovered = leftArrow;
        other = rightArrow;
    } else if (rightArrow->hitTestHover(event)) {
        hovered = rightArrow;
        other = leftArrow;
    }
    if (hovered) {
        hovered->select();
        other->unselect();
        if (mouseHeld && !hovered->isDisabled()) {
            hovered->setPressed(true);
        }
    }
    return true;
}

bool dzLabelSelector::hitTestPress(engine::EventMouse* event)
{
    // mouseHeld is true only for a down event. The same handler serves mouse-up, so a release
    // activates the enabled arrow under the cursor. The loop stops at the first enabled arrow that
    // is hit, and every arrow it passes without a hit is unpressed.
    mouseHeld = event->getMouseEventType() == engine::EventMouse::MouseEventType::MOUSE_DOWN;
    const dzRetainScope keep(this);
    for (dzArrowButton* arrow : { leftArrow, rightArrow }) {
        if (arrowHit(arrow, event) && !arrow->isDisabled()) {
            if (mouseHeld) {
                arrow->setPressed(true);
            } else {
                arrow->setPressed(false);
                arrow->activate();
            }
            return false;
        }
        arrow->setPressed(false);
    }
    return false;
}

void dzLabelSelector::enableMouse()
{
    // Calling this again has no effect. The retain keeps the listener alive across exits; it is
    // added here only while running, and otherwise onEnter adds it.
    if (_mouseListener) {
        return;
    }
    _mouseListener = engine::EventListenerMouse::create();
    _mouseListener->onMouseMove
        = [this](engine::Event* event) { hitTestHover(static_cast<engine::EventMouse*>(event)); };
    _mouseListener->onMouseDown
        = [this](engine::Event* event) { hitTestPress(static_cast<engine::EventMouse*>(event)); };
    _mouseListener->onMouseUp = _mouseListener->onMouseDown;
    _mouseListener->retain();
    if (isRunning()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_mouseListener, this);
    }
}

void dzLabelSelector::onEnter()
{
    dzMenuItem::onEnter();
    // A fresh control listener is made on every enter and dropped on exit.
    _controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_controlListener, this);
    if (_mouseListener) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_mouseListener, this);
    }
}

void dzLabelSelector::onExit()
{
    dzMenuItem::onExit();
    if (_controlListener) {
        getEventDispatcher()->removeEventListener(_controlListener);
        _controlListener = nullptr;
    }
    if (_mouseListener) {
        // The mouse listener is only removed, not cleared, so the next onEnter can add it again.
        // The destructor releases it.
        getEventDispatcher()->removeEventListener(_mouseListener);
    }
}
