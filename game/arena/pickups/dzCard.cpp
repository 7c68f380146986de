/*
 * Builds and runs the power-up card. create rejects types that have no tier-one image, initCard
 * adds the glow and the frame and sizes the box from the content size, and flyTo moves the card in
 * and marks it landed. update keeps the box on the card and ages it, with age -1 marking a card
 * already flagged removed so that setRemoved is called once.
 */
#include "game/arena/pickups/dzCard.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Blink.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"

namespace {

constexpr float kAgeTolerance = 1e-3f;

} // namespace

dzCard* dzCard::create(kDzCardType cardType)
{
    // Types without a tier-one image are logged and refused before any allocation.
    if (!cardTierOneImage(cardType)) {
        engine::logMessage("dzCard: no card of type %d", static_cast<int>(cardType));
        return nullptr;
    }
    auto* card = new dzCard();
    if (!card->initCard(cardType)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool dzCard::initCard(kDzCardType type)
{
    // Built with no world, so the card has no body; overlaps uses box instead.
    if (!initWithFrameName(cardTierOneImage(type), nullptr)) {
        return false;
    }
    glow = createDecoration("TVL_card_glow_01.png");
    glow->setPosition(6.0f, 9.0f);
    addChild(glow, -2);
    dzArenaServices::get().playAnimation(glow, "TVL_card_shine", true, -1, false, 0.0f);
    cardFrame = createDecoration("TVL_cards_frame.png");
    cardFrame->setPosition(6.0f, 8.0f);
    addChild(cardFrame);
    cardType = type;
    lifetime = kLifetime;
    age = 0.0f;
    const engine::Size& size = getContentSize();
    box.centre = getPosition();
    box.halfSize = engine::Vec2(size.width, size.height);
    this->type = kDzPickupCard;
    setOpacity(255);
    return true;
}

void dzCard::flyTo(const engine::Vec2& position, float duration)
{
    // A landed card stays where it is.
    if (landed) {
        return;
    }
    // This stops the card's own move and blink actions; the glow is a child and keeps its
    // animation.
    stopAllActions();
    runAction(engine::Sequence::create(engine::MoveTo::create(duration, position),
        engine::CallFunc::create([this] { landed = true; }), nullptr));
    // Waits 5 s, then 5 blinks over 2 s and 15 blinks over 3 s, which ends at 10 s to match
    // kLifetime.
    runAction(engine::Sequence::create(engine::DelayTime::create(5.0f), engine::Blink::create(2.0f, 5),
        engine::Blink::create(3.0f, 15), nullptr));
}

void dzCard::update(float dt)
{
    dzPickup::update(dt);
    box.centre = getPosition();
    // The card has already been flagged removed, so it stops ageing.
    if (age == -1.0f) {
        return;
    }
    // The tolerance absorbs the rounding of 600 added steps of 1/60 s.
    if (age + kAgeTolerance >= lifetime) {
        age = -1.0f;
        setRemoved(true);
    } else {
        // age grows only while below lifetime.
        age += dt;
    }
}

bool dzCard::overlaps(dzSpriteEntity* other)
{
    // Before landing, or with no body on the other entity, nothing can touch the card.
    if (!landed || removed || !other || other->removed || !other->body) {
        return false;
    }
    return gbxAABB::overlaps(box, other->body->box);
}
