/*
 * Implements the split-flap cards. Each card builds its flip as a list of actions once, in init.
 * Each flip adds a fresh flap sprite tagged kFlapTag over the face and runs that list on it, and
 * the last action removes the flap. flipPhase turns a phase name into the registry's animation or
 * a pause of equal length, and dzFadeNode lets the label fade inside the flap's own sequence. flip
 * clears any old flap and runs animateFlip now or once after a delay; the icon card adds its flap
 * already in flip, the text and number cards only in animateFlip.
 */
#include "game/ui/widgets/dzFlipCard.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>
#include <array>

namespace {

const engine::Color3B kFaceColor { 0, 0, 0 };
const engine::Color4B kFaceShadow { 255, 255, 255, 255 };
// The icon sits one point left of and one above the card's centre.
const engine::Vec2 kIconOffset(-1.0f, 1.0f);

// The label texts a digit card counts through, so a count builds no strings.
const std::array<std::string, 11> kNumberTexts = { "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

const std::string& numberText(int16_t number)
{
    // Clamps to -1 to 9 and shifts by one, so -1 maps to index 0 and 7 to index 8.
    return kNumberTexts[static_cast<size_t>(std::clamp<int>(number, -1, 9) + 1)];
}

// Fades one node (not the action's target) to an opacity from the one it has
// at the start: the face label fading while the flap turns, inside the flap's
// own sequence, so a count step files no action of its own.
class dzFadeNode : public engine::ActionInterval {
public:
    static dzFadeNode* create(engine::Node* node, float duration, uint8_t opacity)
    {
        auto* action = new dzFadeNode();
        action->_node = node;
        action->_to = opacity;
        return engine::autoreleaseIfInitialised(action, action->initWithDuration(duration));
    }

    void startWithTarget(engine::Node* target) override
    {
        ActionInterval::startWithTarget(target);
        // Reads the start opacity when the action starts, not when it is built, because every flip
        // and count step reruns the same built action with the label at whatever opacity it then
        // has.
        _from = _node->getOpacity();
    }
    void update(float t) override { _node->setOpacity(interpolateByte(_from, _to, t)); }
    dzFadeNode* clone() const override { return create(_node, _duration, _to); }
    dzFadeNode* reverse() const override { return nullptr; }

private:
    dzFadeNode() = default;

    // The card's own label, which outlives the flap running this action.
    engine::Node* _node = nullptr;
    uint8_t _from = 0;
    uint8_t _to = 0;
};

} // namespace

dzFlipCard::~dzFlipCard() = default;

bool dzFlipCard::init(bool isBig)
{
    if (!engine::Node::init()) {
        return false;
    }
    big = isBig ? 1 : 0;
    spacing = 0.0f;
    dzWidgetFrames frames("dzFlipCard");
    background = frames.createSprite(backgroundFrameName());
    if (!background) {
        return false;
    }
    addChild(background, 0);
    return true;
}

const char* dzFlipCard::backgroundFrameName() const
{
    return big ? "TVL_menu_scorecard_big_01.png" : "TVL_menu_scorecard_small_01.png";
}

std::string dzFlipCard::animationName(const char* phase) const
{
    return std::string(big ? "scorecard_big_flip_" : "scorecard_small_flip_") + phase;
}

engine::FiniteTimeAction* dzFlipCard::flipPhase(const char* phase) const
{
    const std::string name = animationName(phase);
    dzAnimationRegistry* registry = dzAnimationRegistry::getInstance();
    if (engine::Animation* animation = registry->getAnimation(name)) {
        return engine::Animate::create(animation);
    }
    // Without its frames the flap stays still for as long as the flip would take.
    size_t frameCount = 1;
    const auto& definitions = registry->getDefinitions();
    if (auto found = definitions.find(name); found != definitions.end()) {
        const dzAnimationDefinition& definition = found->second;
        frameCount = definition.frameNames.size() + (definition.appendEmptyFrame ? 1 : 0);
    }
    engine::logMessage("flip card: no animation '%s'; the card flips without its frames", name.c_str());
    return engine::DelayTime::create(static_cast<float>(frameCount) * kFrameSeconds);
}

engine::FiniteTimeAction* dzFlipCard::flipPhaseFading(
    const char* phase, engine::Label* label, uint8_t opacity) const
{
    engine::FiniteTimeAction* animation = flipPhase(phase);
    if (!label) {
        return animation;
    }
    // Both actions start together and the phase lasts as long as the longer of them; the label's
    // fade takes only the first kLabelFadeSeconds.
    return engine::Spawn::createWithTwoActions(animation, dzFadeNode::create(label, kLabelFadeSeconds, opacity));
}

engine::FiniteTimeAction* dzFlipCard::removeFlapAction()
{
    return engine::CallFuncN::create([](engine::Node* flap) { flap->removeFromParentAndCleanup(true); });
}

engine::Sprite* dzFlipCard::addFlap(int zOrder)
{
    // The flap starts as a copy of the background's frame, so it covers the face exactly; without
    // a frame it is an empty sprite.
    engine::Sprite* flap = background->getSpriteFrame()
        ? engine::Sprite::createWithSpriteFrame(background->getSpriteFrame())
        : engine::Sprite::create();
    if (!flap) {
        return nullptr;
    }
    dzUseNearestFiltering(flap);
    // The tag is how getFlap, clearFace and runFlipActions find the flap.
    addChild(flap, zOrder, kFlapTag);
    return flap;
}

engine::Label* dzFlipCard::createFaceLabel()
{
    engine::Label* label = dzCreateLabel(kFaceFont, "", engine::TextHAlignment::LEFT);
    if (!label) {
        return nullptr;
    }
    dzUseNearestFiltering(label);
    label->setGlobalZOrder(1.0f);
    label->setPositionY(1.0f);
    label->setColor(kFaceColor);
    label->enableShadow(kFaceShadow, engine::Size(0.0f, -1.0f), 1);
    return label;
}

// The base card has no flip of its own; each card kind overrides flip and animateFlip.
void dzFlipCard::flip(const float& /*delay*/) { }

void dzFlipCard::animateFlip() { }

void dzFlipCard::clearFace()
{
    // Removing children while walking the list itself would skip some.
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        if (child->getTag() == kFlapTag) {
            child->stopAllActions();
            child->removeFromParentAndCleanup(true);
        }
    }
}

engine::Sprite* dzFlipCard::getFlap() const
{
    return static_cast<engine::Sprite*>(getChildByTag(kFlapTag));
}

void dzFlipCard::runFlipActions()
{
    engine::Node* flap = getChildByTag(kFlapTag);
    // Does nothing without a flap, which is why the text and number cards call addFlap just before
    // this.
    if (flap && !flipActions.empty()) {
        flap->runAction(engine::Sequence::create(flipActions));
    }
}

void dzFlipCard::startFlip(float delay)
{
    // A delay of 0 or less runs the flip within this call instead of waiting for the scheduler.
    if (delay <= 0.0f) {
        animateFlip();
    } else {
        scheduleOnce(schedule_selector(dzFlipCard::animateAfterDelay), delay);
    }
}

void dzFlipCard::animateAfterDelay(float /*dt*/)
{
    animateFlip();
}

dzFlipCardIcon* dzFlipCardIcon::create(const std::string& iconFrameName, bool big)
{
    auto* card = new dzFlipCardIcon();
    if (!card->init(iconFrameName, big)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool dzFlipCardIcon::init(const std::string& iconFrameName, bool isBig)
{
    if (!dzFlipCard::init(isBig)) {
        return false;
    }
    dzWidgetFrames frames("dzFlipCardIcon");
    icon = frames.createSprite(iconFrameName);
    if (!icon) {
        return false;
    }
    // The card has no content size, so this puts the icon at kIconOffset from the origin, where
    // the centred background sits.
    icon->setPosition(kIconOffset + engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(icon, 1);
    // An icon flip is one whole-card phase followed by the flap's removal; the icon never changes
    // and is only hidden while the flap covers it at z 2.
    flipActions.pushBack(flipPhase("full"));
    flipActions.pushBack(removeFlapAction());
    return true;
}

void dzFlipCardIcon::flip(const float& delay)
{
    clearFace();
    // The bare card hides the icon from now on, also while the delay runs.
    addFlap(2);
    startFlip(delay);
}

void dzFlipCardIcon::animateFlip()
{
    runFlipActions();
}

dzFlipCardText* dzFlipCardText::create(const std::string& text)
{
    auto* card = new dzFlipCardText();
    if (!card->init(text)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool dzFlipCardText::init(const std::string& cardText)
{
    if (!dzFlipCard::init(false)) {
        return false;
    }
    text = cardText;
    label = createFaceLabel();
    if (!label) {
        return false;
    }
    flipActions.pushBack(flipPhase("0"));
    flipActions.pushBack(flipPhaseFading("1", label, 0));
    // The new text appears in the middle of the flip, while the label is faded out; the label
    // starts empty, so before its first flip the card shows only its background.
    flipActions.pushBack(engine::CallFunc::create([this] { label->setString(text); }));
    flipActions.pushBack(flipPhaseFading("2", label, 255));
    flipActions.pushBack(removeFlapAction());
    addChild(label, 2);
    return true;
}

void dzFlipCardText::flip(const float& delay)
{
    // No flap is added here, unlike the icon card: the old face stays visible until the delay runs
    // out and animateFlip adds the flap.
    clearFace();
    startFlip(delay);
}

void dzFlipCardText::animateFlip()
{
    clearFace();
    // The flap goes at z 1, under the label at z 2, so the label's fade, not the flap, hides the
    // old text.
    addFlap(1);
    runFlipActions();
}

bool dzFlipCardNumber::init(bool isBig, int16_t cardValue)
{
    if (!dzFlipCard::init(isBig)) {
        return false;
    }
    setValue(cardValue);
    label = createFaceLabel();
    if (!label) {
        return false;
    }
    addChild(label, 2);
    // Big cards double the label to suit the larger background.
    if (big) {
        label->setScale(2.0f);
    }
    // One count step: the flap turns, the number fades out, the next fades in.
    flipActions.pushBack(flipPhase("0"));
    flipActions.pushBack(flipPhaseFading("1", label, 0));
    flipActions.pushBack(engine::CallFunc::create([this] { advanceLabel(); }));
    flipActions.pushBack(flipPhaseFading("2", label, 255));
    engine::FiniteTimeAction* whole = flipPhase("full");
    // The blank flip: the whole-card phase, with the label fading out over the first quarter of
    // that phase's duration.
    _blankActions.pushBack(engine::Spawn::createWithTwoActions(
        whole, dzFadeNode::create(label, whole->getDuration() / 4, 0)));
    // Kept apart from _blankActions so a count can end with the same removal action.
    _removeFlap = removeFlapAction();
    _blankActions.pushBack(_removeFlap);
    return true;
}

void dzFlipCardNumber::setValue(int16_t newValue)
{
    // Negative values become kBlank and values above 9 become 9: 12 shows 9, and -5 shows a blank
    // card.
    value = newValue < 0 ? kBlank : std::min<int16_t>(newValue, 9);
}

void dzFlipCardNumber::flip(const float& delay)
{
    clearFace();
    label->stopAllActions();
    startFlip(delay);
}

void dzFlipCardNumber::animateFlip()
{
    clearFace();
    engine::Sprite* flap = addFlap(1);
    if (!flap) {
        return;
    }
    if (value == kBlank) {
        flap->runAction(engine::Sequence::create(_blankActions));
        return;
    }
    // Each count restarts from -1 at opacity 0, so the first step's advanceLabel shows 0 fading
    // in, and a digit of 3 takes four steps, from 0 to 3.
    shown = -1;
    label->setString(numberText(shown));
    label->setOpacity(0);
    // The sequence repeats the four step actions value + 1 times and ends with the flap's removal:
    // a value of 3 gives 16 actions plus one, 17 in all.
    engine::Vector<engine::FiniteTimeAction*> count(flipActions.size() * static_cast<size_t>(value + 1) + 1);
    for (int16_t step = 0; step <= value; ++step) {
        for (engine::FiniteTimeAction* action : flipActions) {
            count.pushBack(action);
        }
    }
    count.pushBack(_removeFlap);
    flap->runAction(engine::Sequence::create(count));
}

void dzFlipCardNumber::advanceLabel()
{
    // Stops at 9 so the shown number never passes the largest digit.
    shown = static_cast<int16_t>(std::min<int>(shown + 1, 9));
    label->setString(numberText(shown));
}
