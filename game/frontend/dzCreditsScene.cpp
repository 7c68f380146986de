/*
 * Builds the credits screen: a scaled board with a title, a credits list read from a resource
 * file, fade sprites over its ends, two scroll arrows and a back button. fillList lays the list
 * out downward from y 0 inside a clipped container and records how far it may rise in scrollLimit.
 * A scheduled update moves the list each frame by scrollSpeed, clamped between 0 and scrollLimit,
 * and disables the arrow at the end reached. Menu-up and menu-down controls and mouse presses or
 * hovers over the arrows change scrollSpeed through holdArrow. onEnter adds the listeners and
 * onExit removes them along with the update.
 */
#include "game/frontend/dzCreditsScene.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ClippingNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/data/dzCreditsData.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzMainMenuScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBoardFrame = "TVL_mainmenu_settings.png";
constexpr const char* kBigFont = "fonts/TVL_eccentric_big.fnt";
constexpr const char* kSmallFont = "fonts/TVL_eccentric_small.fnt";
constexpr float kBoardScale = 2.0f;
constexpr float kTitleRise = 124.0f;
// The list's centre line and the two fades stand on the board's centre, which
// is the middle of the window.
constexpr float kListX = 0.0f;
constexpr float kSectionGap = 32.0f;
constexpr float kEntryGap = 16.0f;
constexpr float kRoleGap = 8.0f;
// The list shows through a clip in board space: centred on the board, clear
// of the scroll arrows on its left (and as far from the right edge), and below
// the title, from the foot of the bottom fade up into the top fade.
constexpr float kClipLeft = 88.0f;
constexpr float kClipRight = 481.0f;
constexpr float kClipBottom = 25.0f;
constexpr float kClipTop = 272.0f;
constexpr const char* kClipImage = "misc/TVL_whitePixel.png";
constexpr float kEndEpsilon = 1e-6f;
constexpr int kArrowUp = 2;
constexpr int kArrowDown = 3;

// A credits caption: aligned in its lines, kept within `width` (wrapped, then
// shrunk), then placed by its anchor.
engine::Label* addCaption(engine::Node* list, const char* font, const std::string& text,
    engine::TextHAlignment alignment, const engine::Vec2& anchor, const engine::Vec2& position, float width)
{
    engine::Label* label = dzBoardParts::createCaption(font, text);
    if (label) {
        label->setAlignment(alignment);
        dzFitLabel(label, width, 0.0f);
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        list->addChild(label);
    }
    return label;
}

float heightOf(const engine::Label* label)
{
    // The scaled height is used because dzFitLabel may shrink the label. A missing label takes no
    // room, so the list closes up around it.
    return label ? label->getContentSize().height * label->getScaleY() : 0.0f;
}

// Sets the arrow's disabled state only on a change: every call starts
// another cross-fade. A held arrow keeps showing its pressed frame.
void setArrowDisabled(dzArrowButton* arrow, bool disabled)
{
    if (arrow && arrow->isDisabled() != disabled) {
        arrow->setDisabled(disabled);
        if (arrow->isPressed()) {
            arrow->setPressed(true);
        }
    }
}

} // namespace

dzCreditsScene* dzCreditsScene::create()
{
    auto* layer = new dzCreditsScene();
    // A failed init deletes the layer before it is autoreleased.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

float dzCreditsScene::scrolledY(float y, float speed, float dt, float limit)
{
    // The clamp works with the limit on either side of 0. Example: y 95, speed 20, dt 0.5, limit
    // 100 gives 105, clamped to 100.
    const float low = std::min(0.0f, limit);
    const float high = std::max(0.0f, limit);
    return std::clamp(y + speed * dt, low, high);
}

bool dzCreditsScene::init()
{
    // The sheet is loaded before the fade sprites below look up their frames by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, false);
    dzMainMenuScene::startMenuMusic();
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    // With no arrow held, the list drifts at kDriftSpeed from the start.
    scrollSpeed = kDriftSpeed;
    keyHeld = false;
    mouseHeld = false;

    dzWidgetFrames frames("dzCreditsScene");
    engine::Sprite* board = frames.createSprite(kBoardFrame);
    if (!board) {
        return false;
    }
    board->setScale(kBoardScale);
    addChild(board);
    const engine::Size boardSize = board->getContentSize();
    const engine::Vec2 boardCentre(boardSize.width / 2.0f, boardSize.height / 2.0f);

    title = dzBoardParts::createCaption(kBigFont, dzLocalization::getInstance()->getText("button_credits"));
    if (title) {
        title->setAlignment(engine::TextHAlignment::CENTER);
        title->setPosition(boardCentre + engine::Vec2(0.0f, kTitleRise));
        board->addChild(title, 3);
    }

    engine::Sprite* stencil = engine::Sprite::create(kClipImage);
    engine::Node* container = nullptr;
    if (stencil) {
        // The one-pixel stencil is scaled to the clip rectangle, 393 by 247, centred at (284.5,
        // 148.5) in board space. boardCentre is subtracted because the container itself sits at
        // the board's centre.
        stencil->setScale(kClipRight - kClipLeft, kClipTop - kClipBottom);
        stencil->setPosition(
            engine::Vec2((kClipLeft + kClipRight) / 2.0f, (kClipBottom + kClipTop) / 2.0f) - boardCentre);
        container = engine::ClippingNode::create(stencil);
    } else {
        engine::logMessage("dzCreditsScene: no image '%s'; the list scrolls unclipped", kClipImage);
        // Without the image, a plain node takes the container's place so the list still shows.
        container = engine::Node::create();
    }
    list = engine::Node::create();
    if (!container || !list) {
        return false;
    }
    container->setPosition(boardCentre);
    board->addChild(container);
    // With a top-centre anchor at y 0, the list's top starts at the container's centre. fillList
    // builds downward from there, and scrolling raises the list.
    list->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    list->setPosition(kListX, 0.0f);
    container->addChild(list);
    // fillList reads the container's position through the list's parent, so it must run after the
    // list is added to the placed container.
    fillList();

    // The fades keep their smooth filtering.
    for (const auto& [frame, position] :
        { std::pair { "TVL_menu_credits_fade_top.png", engine::Vec2(boardCentre.x, 282) },
            std::pair { "TVL_menu_credits_fade_bottom.png", engine::Vec2(boardCentre.x, 45) } }) {
        if (engine::Sprite* fade = engine::Sprite::createWithSpriteFrameName(frame)) {
            fade->setPosition(position);
            board->addChild(fade);
        } else {
            engine::logMessage("dzCreditsScene: no sprite frame '%s'; the list shows unfaded", frame);
        }
    }

    upArrow = dzArrowButton::create(kArrowUp, false);
    downArrow = dzArrowButton::create(kArrowDown, false);
    dzMenu* menu = dzMenu::create();
    dzBigButton* back = dzBigButton::create(dzLocalization::getInstance()->getText("button_back"));
    // Any missing widget fails init, and create then deletes the layer.
    if (!upArrow || !downArrow || !menu || !back) {
        return false;
    }
    upArrow->setPosition(80.0f, 244.0f);
    downArrow->setPosition(80.0f, 70.0f);
    board->addChild(upArrow);
    board->addChild(downArrow);
    back->setPosition(0.0f, -117.0f);
    back->setOnActivate([this](dzMenuItem*) { onBack(); });
    menu->addItem(back, { { 0, 0 } });
    menu->setBackItem(back);
    menu->setPosition(boardCentre);
    board->addChild(menu);

    dzUseNearestFiltering(board);
    board->setPosition(boardSize.width, boardSize.height);
    // The scroll update runs every frame until onExit unschedules it.
    schedule(schedule_selector(dzCreditsScene::updateScroll));
    return true;
}

void dzCreditsScene::fillList()
{
    std::vector<dzCreditsSection> sections;
    const std::string text = engine::readResourceText(kCreditsFile);
    // A missing, empty or unparsable file leaves no sections. The list stays empty and scrollLimit
    // is computed from y 0.
    if (text.empty()) {
        engine::logMessage("dzCreditsScene: '%s' is missing or empty; the list is empty", kCreditsFile);
    } else if (!parseCreditsData(text.c_str(), sections,
                   [](const std::string& key) { return dzLocalization::getInstance()->getText(key); },
                   kCreditsFile)) {
        // A failed parse discards any sections it had already filled.
        sections.clear();
    }

    using engine::TextHAlignment;
    using engine::Vec2;
    // The room on either side of the list's centre line, inside the clip.
    const float centreX = list->getParent()->getPositionX() + list->getPositionX();
    const float leftRoom = centreX - kClipLeft;
    const float rightRoom = kClipRight - centreX;
    // Centred captions get twice the narrower side so they stay inside the clip. Example: a centre
    // at 285 gives leftRoom 197 and rightRoom 196, so centred width 392, names 188 and roles 189.
    const float centredWidth = 2.0f * std::min(leftRoom, rightRoom);
    const float nameWidth = rightRoom - kRoleGap;
    const float roleWidth = leftRoom - kRoleGap;
    float y = 0.0f;
    for (const dzCreditsSection& section : sections) {
        const engine::Label* heading = addCaption(
            list, kBigFont, section.header, TextHAlignment::CENTER, Vec2(0.5f, 1.0f), Vec2(0.0f, y), centredWidth);
        y -= heightOf(heading) + kSectionGap;
        for (const dzCreditsEntry& entry : section.entries) {
            // An entry with no title, or a title containing '$', shows its name centred alone.
            // Otherwise the name goes right of the centre line and the role left of it.
            const bool showsRole = !entry.title.empty() && entry.title.find('$') == std::string::npos;
            engine::Label* name = addCaption(list, kBigFont, entry.name,
                showsRole ? TextHAlignment::LEFT : TextHAlignment::CENTER,
                showsRole ? Vec2(0.0f, 1.0f) : Vec2(0.5f, 1.0f), Vec2(showsRole ? kRoleGap : 0.0f, y),
                showsRole ? nameWidth : centredWidth);
            if (showsRole) {
                // The role's bottom-right anchor sits at the name's bottom, kRoleGap left of
                // centre, so both end on the same baseline.
                addCaption(list, kSmallFont, entry.title, TextHAlignment::RIGHT, Vec2(1.0f, 0.0f),
                    Vec2(-kRoleGap, y - heightOf(name)), roleWidth);
            }
            // Only the name's height moves y down; the role beside it adds nothing.
            y -= heightOf(name) + kEntryGap;
        }
        y -= kSectionGap;
    }
    // Example: a list ending at y -500 gives |-500 + 48 - 16| = 468, the distance the list may
    // rise. An empty list gives 32.
    scrollLimit = std::fabs(y + 48.0f - 16.0f);
}

void dzCreditsScene::onEnter()
{
    engine::LayerColor::onEnter();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listeners are made anew on each entry, since onExit removes them.
    controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    dispatcher->addEventListenerWithSceneGraphPriority(controlListener, this);
    engine::EventListenerMouse* mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [this](engine::Event* event) { onMouseButton(static_cast<engine::EventMouse*>(event), true); };
    mouse->onMouseUp = [this](engine::Event* event) { onMouseButton(static_cast<engine::EventMouse*>(event), false); };
    mouse->onMouseMove = [this](engine::Event* event) { onMouseMove(static_cast<engine::EventMouse*>(event)); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
}

void dzCreditsScene::onExit()
{
    engine::LayerColor::onExit();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (controlListener) {
        dispatcher->removeEventListener(controlListener);
        controlListener = nullptr;
    }
    // This removes the mouse listener and every other listener tied to this node. The control
    // listener was removed separately above.
    dispatcher->removeEventListenersForTarget(this, false);
    if (isScheduled(schedule_selector(dzCreditsScene::updateScroll))) {
        unschedule(schedule_selector(dzCreditsScene::updateScroll));
    }
}

void dzCreditsScene::updateScroll(float dt)
{
    const float y = scrolledY(list->getPositionY(), scrollSpeed, dt, scrollLimit);
    list->setPositionY(y);
    // The up arrow is disabled at the top, y 0, and the down arrow at scrollLimit. kEndEpsilon
    // absorbs float error.
    setArrowDisabled(upArrow, std::fabs(y) <= kEndEpsilon);
    setArrowDisabled(downArrow, std::fabs(y - scrollLimit) <= kEndEpsilon);
}

void dzCreditsScene::holdArrow(dzArrowButton* arrow, bool held)
{
    // A negative speed moves the list back toward y 0, the top. Any arrow other than upArrow
    // counts as down.
    const float direction = arrow == upArrow ? -1.0f : 1.0f;
    // Releasing an arrow keeps the drift going in that arrow's direction at kDriftSpeed, so
    // releasing up keeps drifting toward the top.
    scrollSpeed = direction * (held ? kFastSpeed : kDriftSpeed);
    arrow->setPressed(held);
}

void dzCreditsScene::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // Only menu-up and menu-down matter; an event without data is ignored.
    if (!input || (input->control != kDzControlMenuUp && input->control != kDzControlMenuDown)) {
        return;
    }
    // keyHeld keeps a key-held arrow pressed in onMouseMove even when the pointer leaves it.
    keyHeld = input->pressed;
    dzArrowButton* arrow = input->control == kDzControlMenuUp ? upArrow : downArrow;
    holdArrow(arrow, input->pressed);
    if (!input->pressed && arrow == upArrow) {
        upArrow->activate();
    }
}

void dzCreditsScene::onMouseButton(engine::EventMouse* event, bool down)
{
    // mouseHeld is set on any press, even off the arrows, so sliding onto an arrow with the button
    // down starts holding it.
    mouseHeld = down;
    if (upArrow->hitTestPress(event)) {
        holdArrow(upArrow, down);
    } else if (downArrow->hitTestPress(event)) {
        holdArrow(downArrow, down);
    }
}

void dzCreditsScene::onMouseMove(engine::EventMouse* event)
{
    for (dzArrowButton* arrow : { upArrow, downArrow }) {
        // The first arrow under the pointer wins. It is held if a key or button is down, and only
        // selected otherwise.
        if (arrow->hitTestHover(event)) {
            if (mouseHeld || keyHeld) {
                holdArrow(arrow, true);
            } else {
                arrow->select();
            }
            return;
        }
    }
    // While a key is held, leaving the arrows with the mouse releases nothing.
    if (keyHeld) {
        return;
    }
    // Leaving both arrows with the mouse releases whichever arrow was held, which returns the list
    // to drifting.
    if (upArrow->isPressed()) {
        holdArrow(upArrow, false);
    } else if (downArrow->isPressed()) {
        holdArrow(downArrow, false);
    }
    upArrow->unselect();
    downArrow->unselect();
}

void dzCreditsScene::onBack()
{
    dzShowMainMenu(dzSceneTransition::SlideInFromBottom, kSlideSeconds);
}
