/*
 * A menu item holding a clamped 16-bit number, shown in a centred label on a state-framed board
 * with two arrow children. init builds and centres the parts; onEnter hooks a fixed-priority
 * control listener and a wheel listener, and onExit removes both. Control releases, wheel turns
 * and arrow clicks all end in step, which goes through setValue and then activates the arrow.
 * select, unselect and setPressed swap the board frame, while savedUpPressed and savedDownPressed
 * carry a held control across selection changes.
 */
#include "game/ui/widgets/dzNumberButton.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/dzToString.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzArrowButton.h"

#include <algorithm>

namespace {

// The control listener uses a fixed priority rather than this node, which is why onExit removes it
// by its handle.
constexpr int32_t kControlPriority = -2;
const engine::Vec2 kTextBeforeOffset(-45.0f, 2.0f);
const engine::Vec2 kTextAfterOffset(54.0f, 2.0f);
const engine::Vec2 kNumberOffset(1.0f, 2.0f);
const engine::Vec2 kRetryNumberOffset(-5.0f, 2.0f);
const engine::Vec2 kUpArrowOffset(19.0f, 9.0f);
const engine::Vec2 kDownArrowOffset(19.0f, -10.0f);
constexpr unsigned int kLabelHeight = 37;

// A centred label in the button font, `width` wide and kLabelHeight tall, with a one-pixel shadow
// at (0, shadowY) and nearest filtering; null when no label can be made.
engine::Label* createNumberButtonLabel(const std::string& text, unsigned int width, const engine::Color3B& color,
    const engine::Color4B& shadow, float shadowY, const engine::Vec2& offset)
{
    engine::Label* label = dzCreateLabel(dzNumberButton::kFont, text, engine::TextHAlignment::CENTER);
    if (!label) {
        return nullptr;
    }
    label->setDimensions(width, kLabelHeight);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setColor(color);
    label->enableShadow(shadow, engine::Size(0.0f, shadowY), 1);
    dzUseNearestFiltering(label);
    label->setPosition(offset);
    return label;
}

engine::Label* createTextLabel(const std::string& text, unsigned int width, const engine::Vec2& offset)
{
    return createNumberButtonLabel(text, width, kDzButtonTextColor, engine::Color4B(0, 0, 0, 60), 1.0f, offset);
}

// The cursor on the arrow's item rectangle placed at the arrow's origin.
bool arrowHit(dzArrowButton* arrow, engine::EventMouse* event)
{
    const engine::Vec2 local = arrow->convertToNodeSpace(engine::Vec2(event->getCursorX(), event->getCursorY()));
    engine::Rect rect = arrow->getItemRect();
    // The rect is tested in the arrow's own space, so only its size counts, not where the arrow
    // was placed.
    rect.origin = engine::Vec2(0.0f, 0.0f);
    return rect.containsPoint(local);
}

} // namespace

dzNumberButton* dzNumberButton::create(const std::string& textBefore, const std::string& textAfter)
{
    auto* button = new dzNumberButton();
    if (!button->init(textBefore, textAfter, kStartValue, true, kFrame)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

dzNumberButton* dzNumberButton::createRetry(
    int16_t startValue, const std::string& textBefore, const std::string& textAfter)
{
    auto* button = new dzNumberButton();
    if (!button->init(textBefore, textAfter, startValue, true, kRetryFrame)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzNumberButton::init(const std::string& textBefore, const std::string& textAfter, int16_t startValue,
    bool selectedOnly, const std::string& boardFrame)
{
    if (!dzMenuItem::init()) {
        return false;
    }
    mouseHeld = false;
    savedUpPressed = false;
    savedDownPressed = false;
    minimum = kMinimum;
    maximum = kMaximum;
    // startValue is clamped here, so createRetry with 200 starts at 99 and with 0 at 5.
    value = std::clamp(startValue, minimum, maximum);
    onlyWhenSelected = selectedOnly;

    // The state part is cut at the last underscore: kFrame gives TVL_menu_btn_numberselector, so
    // the selected frame becomes TVL_menu_btn_numberselector_selected.png. A name with no
    // underscore is kept whole.
    const size_t lastPart = boardFrame.rfind('_');
    imageBase = lastPart == std::string::npos ? boardFrame : boardFrame.substr(0, lastPart);
    _frames.setName(dzWidgetState::Normal, imageBase + dzWidgetStateSuffix(dzWidgetState::Normal));
    _frames.setName(dzWidgetState::Selected, imageBase + dzWidgetStateSuffix(dzWidgetState::Selected));
    _frames.setName(dzWidgetState::Pressed, imageBase + dzWidgetStateSuffix(dzWidgetState::Pressed));
    board = _frames.createSprite(boardFrame);
    if (!board) {
        return false;
    }
    addChild(board);

    // Only an exact kRetryFrame match moves the number 6 points further left.
    const engine::Vec2 numberOffset = boardFrame == kRetryFrame ? kRetryNumberOffset : kNumberOffset;
    textBeforeLabel = createTextLabel(textBefore, 100, kTextBeforeOffset);
    textAfterLabel = createTextLabel(textAfter, 80, kTextAfterOffset);
    numberLabel = createNumberButtonLabel(dzToString(value), 100, engine::Color3B(0, 0, 0),
        engine::Color4B(255, 255, 255, 155), -1.0f, numberOffset);
    upArrow = dzArrowButton::create(2, false);
    downArrow = dzArrowButton::create(3, false);
    if (!textBeforeLabel || !textAfterLabel || !numberLabel || !upArrow || !downArrow) {
        return false;
    }
    addChild(textBeforeLabel);
    addChild(textAfterLabel);
    addChild(numberLabel);
    upArrow->setPosition(kUpArrowOffset);
    downArrow->setPosition(kDownArrowOffset);
    addChild(upArrow);
    addChild(downArrow);
    // Moves the board and all five parts by half the board size, so the offsets above count from
    // the board's centre.
    dzCentreOnSprite(this, board, { textBeforeLabel, textAfterLabel, numberLabel, upArrow, downArrow });
    return true;
}

void dzNumberButton::setValue(int16_t newValue)
{
    // The bounds are ordered first, so a minimum set above maximum still gives a valid clamp
    // range. The label is rewritten even when the value did not change.
    value = std::clamp(newValue, std::min(minimum, maximum), std::max(minimum, maximum));
    numberLabel->setString(dzToString(value));
}

void dzNumberButton::stepUp()
{
    step(upArrow, 1);
}

void dzNumberButton::stepDown()
{
    step(downArrow, -1);
}

void dzNumberButton::step(dzArrowButton* arrow, int16_t by)
{
    // The value is stored and shown before the arrow activates. At either bound the number stays
    // put, but the activation still happens.
    const dzRetainScope keep(this);
    setValue(static_cast<int16_t>(value + by));
    arrow->activate();
}

void dzNumberButton::showBoard(dzWidgetState state)
{
    _frames.show(board, state);
}

void dzNumberButton::select()
{
    dzMenuItem::select();
    showBoard(dzWidgetState::Selected);
    // Restores the arrows to the controls' held state, so a key held while unselected shows
    // pressed now.
    upArrow->setPressed(savedUpPressed);
    downArrow->setPressed(savedDownPressed);
}

void dzNumberButton::unselect()
{
    // Clears the flag and calls onUnselect directly instead of the item's unselect. The saved
    // control flags survive; only the arrows' look is released.
    selected = false;
    if (onUnselect) {
        onUnselect(this);
    }
    showBoard(dzWidgetState::Normal);
    if (upArrow->isPressed()) {
        upArrow->setPressed(false);
    }
    if (downArrow->isPressed()) {
        downArrow->setPressed(false);
    }
}

void dzNumberButton::setPressed(bool isPressed)
{
    dzMenuItem::setPressed(isPressed);
    if (isPressed) {
        showBoard(dzWidgetState::Pressed);
    } else {
        showBoard(selected ? dzWidgetState::Selected : dzWidgetState::Normal);
    }
}

void dzNumberButton::setDisabled(bool isDisabled)
{
    dzMenuItem::setDisabled(isDisabled);
}

bool dzNumberButton::takesInput()
{
    const auto* menu = dynamic_cast<const dzMenu*>(getParent());
    return !isDisabled() && isVisible() && (!menu || menu->enabled);
}

bool dzNumberButton::listens()
{
    return takesInput() && (!onlyWhenSelected || isSelected());
}

void dzNumberButton::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    if (!input) {
        return;
    }
    const bool up = input->control == kDzControlMenuUp;
    if (!up && input->control != kDzControlMenuDown) {
        return;
    }
    dzArrowButton* arrow = up ? upArrow : downArrow;
    // The saved state is also the press a release answers: kept while selected
    // too, so a stale press never shows after a later selection.
    bool& held = up ? savedUpPressed : savedDownPressed;
    // Read before it is overwritten, so a release can tell whether its press was kept.
    const bool pressSeen = held;
    const bool deaf = !takesInput();
    held = input->pressed && !deaf;
    if (deaf) {
        // A press is not kept; a release only lets its arrow go.
        if (!input->pressed && arrow->isPressed()) {
            arrow->setPressed(false);
        }
        return;
    }
    // Not selected: the press is still saved for select to show, but nothing is pressed or
    // stepped.
    if (onlyWhenSelected && !isSelected()) {
        return;
    }
    if (input->pressed) {
        // A disabled arrow is not shown pressed, yet its release below still steps, because the
        // press was saved.
        if (!arrow->isDisabled()) {
            arrow->setPressed(true);
        }
        return;
    }
    if (arrow->isPressed()) {
        arrow->setPressed(false);
    }
    // A release whose press came before the button listened (a jump held as
    // its board dropped in) steps nothing.
    if (pressSeen) {
        step(arrow, up ? 1 : -1);
    }
}

void dzNumberButton::onMouseScroll(engine::EventMouse* event)
{
    const float amount = event->getScrollY();
    if (!listens() || amount == 0.0f) {
        return;
    }
    // A negative amount is the wheel turned away from the user: up.
    dzArrowButton* arrow = amount < 0.0f ? upArrow : downArrow;
    const int16_t by = amount < 0.0f ? 1 : -1;
    // Each turn queues its own sequence on the arrow: pressed now, then released and stepped after
    // kWheelPressSeconds. Three quick notches therefore step three times.
    arrow->runAction(engine::Sequence::create(
        engine::CallFunc::create([arrow] { arrow->setPressed(true); }),
        engine::DelayTime::create(kWheelPressSeconds), engine::CallFunc::create([this, arrow, by] {
            arrow->setPressed(false);
            step(arrow, by);
        }),
        nullptr));
}

bool dzNumberButton::hitTestHover(engine::EventMouse* event)
{
    // Leaving the button drops the arrows' hover, and false tells the caller the cursor is
    // elsewhere.
    if (!containsPoint(event->getCursorX(), event->getCursorY())) {
        upArrow->unselect();
        downArrow->unselect();
        return false;
    }
    // Both arrows are released first, so at most the hovered one ends pressed. With the cursor on
    // the body off both arrows, neither arrow's selection changes.
    upArrow->setPressed(false);
    downArrow->setPressed(false);
    dzArrowButton* hovered = nullptr;
    dzArrowButton* other = nullptr;
    if (upArrow->hitTestHover(event)) {
        hovered = upArrow;
        other = downArrow;
    } else if (downArrow->hitTestHover(event)) {
        hovered = downArrow;
        other = upArrow;
    }
    if (hovered) {
        hovered->select();
        other->unselect();
        if (mouseHeld) {
            hovered->setPressed(true);
        }
    }
    return true;
}

bool dzNumberButton::hitTestPress(engine::EventMouse* event)
{
    // Any event other than a press, such as the release, clears mouseHeld, which hitTestHover
    // reads while dragging.
    mouseHeld = event->getMouseEventType() == engine::EventMouse::MouseEventType::MOUSE_DOWN;
    const dzRetainScope keep(this);
    for (dzArrowButton* arrow : { upArrow, downArrow }) {
        // A press or release off this arrow releases it. The up arrow is checked first.
        if (!arrowHit(arrow, event)) {
            arrow->setPressed(false);
            continue;
        }
        // A release on the arrow steps once; a press shows it pressed unless it is disabled.
        // Returning false keeps the menu from pressing the body.
        if (!mouseHeld) {
            arrow->setPressed(false);
            step(arrow, arrow == upArrow ? 1 : -1);
        } else if (!arrow->isDisabled()) {
            arrow->setPressed(true);
        }
        return false;
    }
    return containsPoint(event->getCursorX(), event->getCursorY());
}

void dzNumberButton::onEnter()
{
    dzMenuItem::onEnter();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // New listeners are made on each entry, and onExit drops them, so a re-entered button never
    // answers an event twice.
    _controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    dispatcher->addEventListenerWithFixedPriority(_controlListener, kControlPriority);
    _mouseListener = engine::EventListenerMouse::create();
    _mouseListener->onMouseScroll
        = [this](engine::Event* event) { onMouseScroll(static_cast<engine::EventMouse*>(event)); };
    dispatcher->addEventListenerWithSceneGraphPriority(_mouseListener, this);
}

void dzNumberButton::onExit()
{
    dzMenuItem::onExit();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (_controlListener) {
        dispatcher->removeEventListener(_controlListener);
        _controlListener = nullptr;
    }
    // The mouse listener was registered against this node, so removal by target takes it; only the
    // pointer is cleared by hand.
    dispatcher->removeEventListenersForTarget(this, false);
    _mouseListener = nullptr;
}
