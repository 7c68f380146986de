/*
 * Builds a power-up card item from a catalogue entry and animates it afterwards. init picks the
 * menu image, falling back to the card back, and chooses the overlay from the entry's state. It
 * then sizes the item to the face, centres face and overlay in it, and parents the shadow to the
 * face beneath it. select and unselect drive moveShadow. playUnlock chains playLockOpen and
 * startGlow through a timed sequence, and glowEvery loops the glow on the overlay. Animations are
 * looked up in the animation registry by name and skipped when missing.
 */
#include "game/frontend/dzMenuCard.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/ui/widgets/dzWidgetLook.h"

namespace {

constexpr const char* kTagFont = "fonts/TVL_gobly.fnt";
constexpr engine::Color3B kWhite { 255, 255, 255 };
constexpr engine::Color3B kRed { 255, 0, 0 };
const engine::Vec2 kPadlockOffset(1.5f, -0.5f);
constexpr float kShadowRest = 2.0f;
constexpr float kShadowSelected = 3.5f;
constexpr float kShadowSeconds = 0.15f;
constexpr float kEaseRate = 2.0f;

// Null when the registry has no such animation, so callers skip the action instead of running an
// empty one.
engine::Animate* animateOf(const char* name)
{
    engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(name);
    return animation ? engine::Animate::create(animation) : nullptr;
}

} // namespace

dzMenuCard* dzMenuCard::create(dzCardCatalogueEntry* entry, bool showPrice)
{
    auto* card = new dzMenuCard();
    if (!card->init(entry, showPrice)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

dzMenuCard::~dzMenuCard() = default;

// Example: price 30, 4 required and 2 bought give the card icon with 2 in red. With 4 bought, a
// balance of 25 gives the coin icon with 30 in red, and a balance of 30 gives it in white.
dzCardPriceTag dzMenuCard::priceTagFor(int price, int required, int bought, int balance)
{
    if (required > bought) {
        return { kCardIcon, required - bought, kRed };
    }
    return { kCoinIcon, price, price <= balance ? kWhite : kRed };
}

bool dzMenuCard::init(dzCardCatalogueEntry* entry, bool showPrice)
{
    // A null entry fails the set-up, so create returns null for it.
    if (!dzMenuItem::init() || !entry) {
        return false;
    }
    cardType = cardTypeFromName(entry->name.c_str());
    const char* menuImage = cardMenuImage(cardType);
    if (!menuImage) {
        engine::logMessage("card: '%s' is no card; drawn as a card back", entry->name.c_str());
        menuImage = kBackFrame;
    }
    dzWidgetFrames frames("dzMenuCard");
    face = frames.createSprite(menuImage);
    if (!face) {
        return false;
    }
    addChild(face);
    shadow = nullptr;
    overlay = nullptr;

    // A locked card shows only the back and gets no overlay; a state outside the three gets no
    // overlay either.
    switch (entry->state) {
    case dzCardCatalogueEntry::Locked:
        frames.show(face, kBackFrame);
        break;
    case dzCardCatalogueEntry::Available:
        // The available overlay copies the face's frame, so the black tint at the shade opacity
        // darkens exactly the card's shape.
        overlay = engine::Sprite::createWithSpriteFrame(face->getSpriteFrame());
        if (!overlay) {
            break;
        }
        dzUseNearestFiltering(overlay);
        if (showPrice) {
            overlay->setColor(engine::Color3B(0, 0, 0));
            overlay->setOpacity(kShadeOpacity);
            // The requirement counts every bought entry of the cards catalogue, read once at build
            // time.
            const int bought
                = static_cast<int>(dzCardCatalogue::getInstance()->getBoughtEntries("cards").size());
            const dzCardPriceTag tag
                = priceTagFor(entry->price, entry->boughtCardsRequired, bought, getTotalCurrency());
            addPriceTag(tag.iconFrame, tag.number, tag.colour);
        } else {
            frames.show(overlay, kLockClosedFrame);
            overlay->setPosition(kPadlockOffset);
        }
        break;
    case dzCardCatalogueEntry::Bought:
        overlay = frames.createSprite(kLockOpenFrame);
        if (overlay) {
            overlay->setPosition(kPadlockOffset);
        }
        break;
    default:
        break;
    }

    const engine::Size size = face->getContentSize();
    setContentSize(size);
    // Sprites are placed by their centre, so face and overlay are shifted by half the size to fill
    // the item's box. The overlay keeps its padlock offset on top of that shift.
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    face->setPosition(face->getPosition() + centre);

    // As a child of the face at z -1, the shadow draws behind the face and moves with it. Its
    // position is in the face's space, 2 to the right of and below the centre.
    shadow = frames.createSprite(menuImage);
    if (shadow) {
        shadow->setPosition(centre + engine::Vec2(kShadowRest, -kShadowRest));
        shadow->setColor(engine::Color3B(0, 0, 0));
        shadow->setOpacity(128);
        face->addChild(shadow, -1);
    }
    if (overlay) {
        overlay->setPosition(overlay->getPosition() + centre);
        addChild(overlay);
        if (entry->state == dzCardCatalogueEntry::Bought) {
            // Only a card already bought at build time glows at once; a card unlocked later starts
            // its glow through playUnlock.
            glowEvery(kBoughtGlowPause);
        }
    }
    // Only the shop's row selects a card.
    if (showPrice) {
        selectionFrame = frames.createSprite(kSelectionFrame);
        if (selectionFrame) {
            selectionFrame->setPosition(centre);
            selectionFrame->setVisible(false);
            addChild(selectionFrame);
        }
    }
    return true;
}

void dzMenuCard::addPriceTag(const std::string& iconFrame, int number, const engine::Color3B& colour)
{
    if (!overlay) {
        return;
    }
    dzHUDCounter* counter = dzHUDCounter::create(0, iconFrame, kTagFont);
    if (!counter) {
        return;
    }
    counter->setNumber(number);
    counter->spacing = 0.0f;
    counter->labelOffsetY = 1.5f;
    counter->setIconSide(counter->iconSide);
    // The counter sits 12.5 in from the overlay's left edge, at its vertical middle.
    counter->setPosition(12.5f, overlay->getContentSize().height * 0.5f);
    counter->label->setColor(colour);
    overlay->addChild(counter);
}

void dzMenuCard::moveShadow(float offset)
{
    if (!shadow) {
        return;
    }
    const engine::Size& size = face->getContentSize();
    // The target is an absolute point from the face's centre, so repeated selects do not drift.
    // Stopping the running move first lets a reversal start from wherever the shadow stands.
    const engine::Vec2 target(size.width * 0.5f + offset, size.height * 0.5f - offset);
    shadow->stopAllActions();
    auto* move = engine::EaseInOut::create(engine::MoveTo::create(kShadowSeconds, target), kEaseRate);
    // On select, the 0.2 s pause in the same sequence makes the action last 0.35 s in all.
    if (offset == kShadowSelected) {
        shadow->runAction(engine::Sequence::create(move, engine::DelayTime::create(0.2f), nullptr));
    } else {
        shadow->runAction(move);
    }
}

void dzMenuCard::select()
{
    moveShadow(kShadowSelected);
    if (selectionFrame) {
        selectionFrame->setVisible(true);
    }
}

void dzMenuCard::unselect()
{
    moveShadow(kShadowRest);
    if (selectionFrame) {
        selectionFrame->setVisible(false);
    }
}

void dzMenuCard::playUnlock(float delay)
{
    // Timeline for a delay d: the padlock animation starts at d; at d + 1.8 the card scales to 1.2
    // over 0.1 s and back over 0.1 s; the glow starts at d + 2.0.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
        engine::CallFuncN::create([this](engine::Node*) { playLockOpen(); }), engine::DelayTime::create(1.8f),
        engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { startGlow(); }), nullptr));
}

void dzMenuCard::playLockOpen()
{
    if (!overlay) {
        return;
    }
    if (engine::Animate* open = animateOf("lockOpen")) {
        overlay->runAction(open);
    }
}

void dzMenuCard::startGlow()
{
    if (!overlay) {
        return;
    }
    // The overlay is set to the open padlock frame before the loop, so it ends open even when the
    // lockOpen animation is missing.
    dzWidgetFrames("dzMenuCard").show(overlay, kLockOpenFrame);
    glowEvery(kUnlockedGlowPause);
}

void dzMenuCard::glowEvery(float pause)
{
    // Precondition: overlay is not null, which both callers check. Each cycle plays the glow, then
    // waits `pause` seconds, and repeats until the overlay's actions are stopped.
    if (engine::Animate* glow = animateOf("cardGlow")) {
        overlay->runAction(
            engine::RepeatForever::create(engine::Sequence::create(glow, engine::DelayTime::create(pause), nullptr)));
    }
}
