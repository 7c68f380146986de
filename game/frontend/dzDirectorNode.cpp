/*
 * Shows one conversation. The director sprite stands at the node's origin, and a container at
 * (-65, 24), scaled by 2, holds the speech bubble, the command label and a menu with the continue
 * button. The label drives the node through its events: line starts and ends resize the bubble,
 * text and pause commands switch the talking animation, "pose" commands change the pose, and the
 * end of the text calls finish, which runs onFinished once. The continue button advances the label
 * unless input is blocked. A game pause blocks input, and an unpause lifts the block after
 * kUnblockSeconds. placeInside keeps the bubble and button within a given area.
 */
#include "game/frontend/dzDirectorNode.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzCmdLabel.h"
#include "game/frontend/dzDirectorSprite.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzImageButton.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Tags the delayed unblock action so that a later pause or unpause can stop it.
constexpr int kUnblockTag = 0x0d1c;

// The "pose" command's arguments.
constexpr std::array<std::pair<const char*, kDzDirectorPose>, 6> kPoseNames { {
    { "idle", kDzDirectorPoseNeutral },
    { "grandiose", kDzDirectorPoseGrandiose },
    { "laugh", kDzDirectorPoseLaugh },
    { "point", kDzDirectorPosePoint },
    { "question", kDzDirectorPoseQuestion },
    { "vain", kDzDirectorPoseVanity },
} };

// The bubble's stretch for a page of that height.
int32_t bubbleStretchFor(float pageHeight)
{
    // The height is truncated, then 4 is added. For example, a page 37.8 high gives 41.
    return static_cast<int32_t>(pageHeight) + 4;
}

// The bounding box of `node` in the space of its ancestor `space`.
engine::Rect boxIn(const engine::Node* node, const engine::Node* space)
{
    // Starts in the parent's space and applies each ancestor's transform up to, but not including,
    // `space`. If `space` is not an ancestor, the walk goes up to the root.
    engine::Rect box = node->getBoundingBox();
    for (const engine::Node* parent = node->getParent(); parent && parent != space; parent = parent->getParent()) {
        box = engine::RectApplyAffineTransform(box, parent->getNodeToParentAffineTransform());
    }
    return box;
}

// The least shift that brings [low, high] inside [areaLow, areaHigh]; one
// longer than the area is brought to the area's `keep` edge.
float shiftInto(float low, float high, float areaLow, float areaHigh, bool keepLow)
{
    // For example, [10, 50] into [0, 30] is too long, so with keepLow it shifts by -10 to start at
    // 0. [-5, 20] into [0, 30] shifts by +5.
    if (high - low > areaHigh - areaLow) {
        return keepLow ? areaLow - low : areaHigh - high;
    }
    if (low < areaLow) {
        return areaLow - low;
    }
    if (high > areaHigh) {
        return areaHigh - high;
    }
    return 0.0f;
}

} // namespace

engine::Vec2 dzDirectorNode::keepInside(const engine::Rect& box, const engine::Vec2& wanted, const engine::Rect& area)
{
    // An overlong box keeps its left edge inside horizontally (keepLow true) and its top edge
    // vertically (keepLow false).
    const float dx = shiftInto(wanted.x + box.getMinX(), wanted.x + box.getMaxX(), area.getMinX(), area.getMaxX(), true);
    const float dy
        = shiftInto(wanted.y + box.getMinY(), wanted.y + box.getMaxY(), area.getMinY(), area.getMaxY(), false);
    return engine::Vec2(wanted.x + dx, wanted.y + dy);
}

engine::Rect dzDirectorNode::getConversationBox() const
{
    // Sizing the bubble for the taller of the tallest page and the current height keeps the box
    // from shrinking between pages. It is then taken through the bubble's and the container's
    // transforms into this node's space.
    const engine::Rect bubbleBox = engine::RectApplyAffineTransform(
        engine::RectApplyAffineTransform(bubble->boxFor(std::max(tallestBubble, bubble->height)),
            bubble->getNodeToParentAffineTransform()),
        container->getNodeToParentAffineTransform());
    engine::Rect box = bubbleBox;
    // The button's sprite and label are both included when present.
    for (const engine::Node* piece : { static_cast<const engine::Node*>(continueButton->sprite),
             static_cast<const engine::Node*>(continueButton->label) }) {
        if (piece) {
            box = box.unionWithRect(boxIn(piece, this));
        }
    }
    return box;
}

void dzDirectorNode::placeInside(const engine::Vec2& wanted, const engine::Rect& area)
{
    // An area with no positive width and height means no limit, so the node goes exactly to
    // `wanted`.
    const bool hasArea = area.size.width > 0.0f && area.size.height > 0.0f;
    setPosition(hasArea ? keepInside(getConversationBox(), wanted, area) : wanted);
}

dzDirectorNode* dzDirectorNode::create(const std::string& textKey)
{
    auto* node = new dzDirectorNode();
    if (!node->init(textKey)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool dzDirectorNode::init(const std::string& key)
{
    if (!Node::init()) {
        return false;
    }
    textKey = key;
    registerDirectorAnimations();
    const std::string text = dzLocalization::getInstance()->getText(key);

    // All five parts are made before any is added. If one fails, init returns false and create
    // deletes the node.
    directorSprite = dzDirectorSprite::create();
    bubble = dzSpeechBubble::create();
    cmdLabel = dzCmdLabel::create(text);
    dzImageButton* button = dzImageButton::create(dzLocalization::getInstance()->getText("button_continue"),
        "TVL_menu_btn_continue_normal.png", "TVL_menu_btn_continue_normal.png", "TVL_menu_btn_continue_pressed.png",
        "");
    dzMenu* menu = dzMenu::create();
    if (!directorSprite || !bubble || !cmdLabel || !button || !menu) {
        engine::logMessage("dzDirectorNode: the conversation '%s' cannot be shown", key.c_str());
        return false;
    }

    container = engine::Node::create();
    container->setPosition(engine::Vec2(-65.0f, 24.0f));
    // Everything in the container is laid out in half-size units; for example, the menu's (120,
    // 6.5) lands 240 and 13 points from the container's origin.
    container->setScale(2.0f);
    addChild(container);
    container->addChild(bubble);

    directorSprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    directorSprite->setPosition(engine::Vec2::ZERO);
    directorSprite->setScale(2.0f);
    directorSprite->setTalking(true);
    addChild(directorSprite);

    cmdLabel->setColor(engine::Color3B(0, 0, 0));
    cmdLabel->setAnchorPoint(engine::Vec2::ZERO);
    cmdLabel->setPosition(engine::Vec2(5.0f, 20.0f));
    cmdLabel->setAlignment(cmdLabel->getHorizontalAlignment(), engine::TextVAlignment::BOTTOM);
    cmdLabel->setEventCallback([this](dzCmdLabel::Event event, const dzCmdLabel::Cmd* command) {
        // Commands are passed on as their kind, with -1 when the event carries no command.
        onLabelEvent(event, command ? command->kind : -1);
    });
    // The first bubble height comes from the label's initial layout, and tallestBubble comes from
    // its tallest page.
    bubble->setHeight(static_cast<int32_t>(cmdLabel->getBoundingBox().size.height));
    tallestBubble = bubbleStretchFor(cmdLabel->tallestPageHeight());
    cmdLabel->registerCustomCommand(
        "pose", [this](const dzCmdLabel::CmdCustom* command, bool) { onPoseCommand(command->argument); });
    // The update starts with the node in the running scene; the first page's events come now.
    cmdLabel->scheduleUpdate();
    // startLine fires its events before the label joins the container; the bubble and sprite they
    // touch already exist.
    cmdLabel->startLine();
    container->addChild(cmdLabel);

    continueButton = button;
    button->setOnActivate([this](dzMenuItem* item) { onContinue(item); });
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The pause listener blocks the continue button, and the unpause listener starts the delayed
    // unblock.
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("event_game_did_pause", [this](engine::EventCustom*) { onGamePaused(); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(engine::EventListenerCustom::create("event_game_did_unpause",
                                                           [this](engine::EventCustom*) { scheduleInputUnblock(); }),
        this);
    menu->setPosition(engine::Vec2(120.0f, 6.5f));
    menu->addItem(button, { dzMenuCellPosition { 0, 0 } });
    container->addChild(menu);
    return true;
}

void dzDirectorNode::onLabelEvent(int32_t event, int32_t commandKind)
{
    switch (event) {
    case dzCmdLabel::kEventLineFinished:
        // Talking stops at the end of a line, then the bubble is resized as for a line start.
        directorSprite->setTalking(false);
        [[fallthrough]];
    case dzCmdLabel::kEventLineStarted:
        bubble->setHeight(bubbleStretchFor(cmdLabel->getContentSize().height));
        break;
    case dzCmdLabel::kEventCommandStarted:
        // Other command kinds leave the talking state unchanged.
        if (commandKind == dzCmdLabel::Cmd::kText) {
            directorSprite->setTalking(true);
        } else if (commandKind == dzCmdLabel::Cmd::kPause) {
            directorSprite->setTalking(false);
        }
        break;
    case dzCmdLabel::kEventTextFinished:
        finish();
        break;
    default:
        break;
    }
}

void dzDirectorNode::onPoseCommand(const std::string& argument)
{
    for (const auto& [name, pose] : kPoseNames) {
        // An exact, case-sensitive match against the table. Unknown names are logged and leave the
        // pose as it is.
        if (argument == name) {
            directorSprite->setPose(pose);
            return;
        }
    }
    engine::logMessage("dzDirectorNode: no pose '%s'; skipped", argument.c_str());
}

void dzDirectorNode::onContinue(dzMenuItem* /*item*/)
{
    // Presses while blocked are dropped, not queued.
    if (!inputBlocked) {
        cmdLabel->advance();
    }
}

void dzDirectorNode::onGamePaused()
{
    inputBlocked = true;
    // A pending unblock is stopped, so a pause that lands during the delay keeps input blocked.
    stopActionByTag(kUnblockTag);
}

void dzDirectorNode::scheduleInputUnblock()
{
    // Each unpause restarts the full kUnblockSeconds delay instead of adding a second one.
    stopActionByTag(kUnblockTag);
    engine::Action* unblock = engine::Sequence::create(engine::DelayTime::create(kUnblockSeconds),
        engine::CallFunc::create([this] { inputBlocked = false; }), nullptr);
    unblock->setTag(kUnblockTag);
    runAction(unblock);
}

void dzDirectorNode::finish()
{
    // Only the first end of text notifies onFinished.
    if (finished) {
        return;
    }
    finished = true;
    directorSprite->setTalking(false);
    // The callback usually takes the node off stage: it lives to the end of the frame.
    retain();
    autorelease();
    if (onFinished) {
        onFinished(this);
    }
}

void dzDirectorNode::onExit()
{
    Node::onExit();
    // The pause and unpause listeners registered in init stop reaching the node once it leaves the
    // stage.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
}
