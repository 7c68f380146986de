/*
 * Runs the card selector overlay at a round's start. init shuffles a copy of the owned cards and
 * either lays them straight into slots or builds a machine that drops in, and onEnter starts its
 * reel, the per-frame update and the solid grid cells. update scrolls the reel and tests the first
 * player's body against the button; a press runs selectCard, whose hand action calls
 * flyChosenCard, and the landing callback onCardLanded restarts the spin until the manager's deck
 * is full. Going out of service, a full deck, the first barrel event and onExit each stop the
 * update and put back the cells kept in savedCells.
 */
#include "game/frontend/dzMenuArcadeCardShuffle.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/math/AffineTransform.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/ClippingNode.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "engine/scenegraph/actions/TintTo.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/frontend/dzRunTrace.h"
#include "game/modes/cards/dzCardManager.h"
#include "game/ui/widgets/dzLabelNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// Registered with the sprite frame cache at the top of init, before any sprite of the overlay is
// made from its frames.
constexpr const char* kSheet = "spritesheets/menu/TVL_menu_card_shuffle.plist";
constexpr const char* kHintFont = "fonts/TVL_eccentric_big.fnt";
constexpr const char* kSignFont = "fonts/TVL_gobly.fnt";
// Room left free at each end of a sign for its title.
constexpr float kSignTitleMargin = 3.0f;
// The player seen over the board while behind it: faint, so the board and its button still read.
constexpr uint8_t kPlayerThroughOpacity = 130;

// A node's content box in world space.
engine::Rect worldBoxOf(const engine::Node* node)
{
    // The content box is taken in node space from the origin, so the anchor point needs no
    // correction; the transform then places it in world space.
    const engine::Size& size = node->getContentSize();
    // For a rotated node this is the axis-aligned bounding box of the transformed rectangle, so it
    // can be larger than the sprite.
    return engine::RectApplyAffineTransform(
        engine::Rect(0.0f, 0.0f, size.width, size.height), node->getNodeToWorldAffineTransform());
}
constexpr const char* kSpinSound = "event:/Cards/CardSelector/Spin";
constexpr const char* kSelectSound = "event:/Cards/CardSelector/SelectCard";
constexpr const char* kButtonNormal = "TVL_card_selector_button_normal_10.png";
constexpr const char* kButtonPressed = "TVL_card_selector_button_pressed.png";
constexpr const char* kButtonAnimation = "TVL_card_selector_button_normal";
constexpr const char* kFaceClosed = "TVL_card_selector_face_eyesclosed.png";
constexpr const char* kFaceOpen = "TVL_card_selector_face_eyesopen.png";
constexpr const char* kPlaceholder = "TVL_cards_placeholder.png";
// The slots and their cards lie over the arena's bottom floor and its pit:
// drawn see-through, so a player sees where there is no floor under them.
constexpr uint8_t kSlotOpacity = 110;
// The hint lies over the top platforms: see-through, so a player or a barrel
// beneath it still shows, yet opaque enough that its glyphs, each over its own
// shadow, read at 3:1 on the sky and the platforms.
constexpr uint8_t kHintOpacity = 185;

// The reel is filled with sprites while k x 30 < 1800, which gives 60 of them at x 0 to 1770,
// matching kReelSprites, the size of the buffer selectCard reads them into.
constexpr float kReelLength = 1800.0f;
constexpr float kReelY = 3.0f;
// The machine is created at kMachineStartY and dropTo brings it down to this rest height;
// kMachineGoneY is where it is raised to once the deck is full.
constexpr float kMachineRestY = 105.0f;
constexpr float kMachineStartY = 305.0f;
constexpr float kMachineGoneY = 300.0f;
// Height in overlay space from which a bought card starts its flight down to its slot.
constexpr float kCardStartY = 108.0f;
constexpr float kFlightSeconds = 0.2f;
constexpr float kEaseRate = 0.5f;
constexpr float kHandEaseRate = 2.0f;
constexpr float kFadeSeconds = 2.0f;
// Hand positions are in machineFront space; each pick moves a hand from rest to reach in 0.05 s
// and back in 0.3 s.
const engine::Vec2 kLeftHandRest(-34.0f, -27.0f);
const engine::Vec2 kLeftHandReach(-12.0f, -27.0f);
const engine::Vec2 kRightHandRest(36.0f, -27.0f);
const engine::Vec2 kRightHandReach(12.0f, -27.0f);
const engine::Color4B kShadow(0, 0, 0, 255);
const engine::Size kShadowOffset(0.0f, 1.0f);
const engine::Color3B kSignTitleColour(220, 214, 179);
const engine::Color3B kOutOfServiceColour(255, 0, 0);
// The signs' numbers stand in a black window, where the out-of-service red
// reads too; dark digits would not, so they are light until then.
const engine::Color3B kSignNumberColour(255, 255, 255);

// The drop of the machine and of the out-of-service sign: fall to rest,
// 14 higher, back.
engine::FiniteTimeAction* dropTo(const engine::Vec2& rest)
{
    // The whole drop takes 0.5 s: 0.3 s down to rest, 0.1 s up 14 units, 0.1 s back to rest.
    return engine::Sequence::create(engine::EaseOut::create(engine::MoveTo::create(0.3f, rest), kEaseRate),
        engine::EaseIn::create(engine::MoveTo::create(0.1f, rest + engine::Vec2(0.0f, 14.0f)), kEaseRate),
        engine::EaseOut::create(engine::MoveTo::create(0.1f, rest), kEaseRate), nullptr);
}

engine::FiniteTimeAction* handMove(const engine::Vec2& to, float seconds)
{
    // Used for both hands so they move with the same easing in and out.
    return engine::EaseInOut::create(engine::MoveTo::create(seconds, to), kHandEaseRate);
}

// Overlap with some area in common; boxes that only touch do not count.
bool boxesIntersect(const gbxAABB& a, const gbxAABB& b)
{
    // The strict < makes boxes that share only an edge count as apart; closeCells relies on this
    // so a cell merely touching the player's body is still closed.
    return std::fabs(a.centre.x - b.centre.x) < a.halfSize.x + b.halfSize.x
        && std::fabs(a.centre.y - b.centre.y) < a.halfSize.y + b.halfSize.y;
}

} // namespace

float dzMenuArcadeCardShuffle::advanceReel(float x, float dt, float wrapX, float startX)
{
    // Worked example with five cards: start -330, wrap -480; the reel slides left from -330 and
    // at, say, -482 jumps to -482 + 480 - 330 = -332, 150 units or one deck length to the right.
    x -= kReelSpeed * dt;
    if (x < wrapX) {
        // The jump is exactly one deck length, and the reel repeats the deck every deck.size()
        // sprites, so the card under the cursor looks the same before and after.
        x = x - wrapX + startX;
    }
    return x;
}

float dzMenuArcadeCardShuffle::reelStartFor(size_t deckSize)
{
    // For n = 5 this is -330; the reel then shows cards at reel x 330 and beyond at the cursor,
    // well inside the 60 sprites.
    return -(static_cast<float>(deckSize) + 6.0f) * kReelCardSpacing;
}

float dzMenuArcadeCardShuffle::reelWrapFor(size_t deckSize)
{
    // Wrap sits one deck length (n x 30) left of the start, so the reel loops over a window of n
    // cards.
    return -(2.0f * static_cast<float>(deckSize) + 6.0f) * kReelCardSpacing;
}

int32_t dzMenuArcadeCardShuffle::nearestCard(float reelX, std::span<const float> cardXs)
{
    int32_t chosen = -1;
    float best = 99999.0f;
    for (size_t i = 0; i < cardXs.size(); ++i) {
        // A card at reel x c shows at reelX + c relative to the cursor, so this is its distance
        // from the cursor.
        const float distance = std::fabs(reelX + cardXs[i]);
        if (distance < best) {
            chosen = static_cast<int32_t>(i);
            // Truncating the best makes a later card win only if it is closer by the fractional
            // part or more: with distances 14.6 then 14.2, best becomes 14 and the second card is
            // not chosen.
            best = std::trunc(distance);
        }
    }
    // Stays -1 only when cardXs is empty, since any finite distance beats 99999.
    return chosen;
}

int32_t dzMenuArcadeCardShuffle::costOfPick(int32_t picksMade)
{
    // Linear: picksMade 0, 1, 2 give 35, 45, 55; selectCard keeps the same sequence in the cost
    // field by adding kCostStep after each pick.
    return kFirstCost + kCostStep * picksMade;
}

float dzMenuArcadeCardShuffle::slotX(int32_t slot, int32_t slotCount)
{
    // For five slots: slot 0 is 0 - 4 x 70 / 2 = -140, so slots lie at -140, -70, 0, 70, 140; the
    // halving is in float, so an even count gives half-spacing offsets like -35 and 35.
    return static_cast<float>(slot * kSlotSpacing) - static_cast<float>((slotCount - 1) * kSlotSpacing) / 2.0f;
}

std::string dzMenuArcadeCardShuffle::cardSelectorImage(kDzCardType type)
{
    static constexpr const char* kImages[] = { "shield", "magnet", "greed", "athlete", "cloudstep", "jetpack",
        "cyclops", "deathless", "wings", "invisible", "shrink", "barrels", "comet", "verticalloop" };
    // The enum value is used directly as an index into kImages, so its order must follow
    // kDzCardType's order.
    const auto index = static_cast<size_t>(type);
    if (index >= std::size(kImages)) {
        return {};
    }
    return std::string("TVL_cardselector_card_") + kImages[index] + ".png";
}

dzMenuArcadeCardShuffle* dzMenuArcadeCardShuffle::create(
    dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer)
{
    // Two-phase creation: a failed init deletes the object here, and only a successful one is
    // handed to autorelease.
    auto* overlay = new dzMenuArcadeCardShuffle();
    if (!overlay->init(cardManager, entityWorld, grid, firstPlayer)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

dzMenuArcadeCardShuffle::~dzMenuArcadeCardShuffle() = default;

bool dzMenuArcadeCardShuffle::init(
    dzCardManager* manager, dzEntityWorld* world, gbxGrid* arenaGrid, gbxPlayer* firstPlayer)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    cardManager = manager;
    entityWorld = world;
    grid = arenaGrid;
    player = firstPlayer;
    cardSpacing = kSlotSpacing;

    // Whether the machine exists is fixed here, from the owned card count at init time.
    const bool withMachine = ownsMachineCards();
    if (!withMachine) {
        // The barrel hint is shown only without the machine, when the cards go straight into the
        // slots.
        engine::Label* hint = dzCreateLabel(
            kHintFont, dzLocalization::getInstance()->getText("tutorial_smash_barrel"), engine::TextHAlignment::LEFT);
        if (hint) {
            hint->setAlignment(engine::TextHAlignment::CENTER);
            dzUseNearestFiltering(hint);
            hint->setPosition(0.0f, 100.0f);
            hint->enableShadow(kShadow, kShadowOffset, 1);
            hint->setOpacity(kHintOpacity);
            addChild(hint);
        }
    }

    // A copy, so the shuffle and later picks never reorder the manager's own owned list.
    deck = cardManager ? cardManager->ownedCards : std::vector<kDzCardType> {};
    const auto& random = dzArenaServices::get().random;
    // Swaps each position i with a random index in 0..i, shuffling the whole copy in place; decks
    // of zero or one card are left as they are.
    for (size_t i = 1; i < deck.size(); ++i) {
        std::swap(deck[i], deck[static_cast<size_t>(random()) % (i + 1)]);
    }

    // With the machine there is a slot for each card the deck can hold; without it, a slot for
    // each owned card.
    slotCount = withMachine ? static_cast<int32_t>(dzCardManager::kDeckSize) : static_cast<int32_t>(deck.size());
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        const engine::Vec2 position(slotX(slot, slotCount), kSlotY);
        if (engine::Sprite* placeholder = _frames.createSprite(kPlaceholder)) {
            placeholder->setPosition(position);
            placeholder->setOpacity(kSlotOpacity);
            // Placeholders at z 10 sit under the cards laid on them at z 11.
            addChild(placeholder, 10);
        }
        // Without the machine, withMachine is false whenever cardManager is null, but then deck is
        // empty and slotCount is 0, so this branch never dereferences a null manager.
        if (!withMachine) {
            const kDzCardType card = deck[static_cast<size_t>(slot)];
            addCardSprite(card, position, 11);
            // The manager's deck is filled up to its capacity with the shuffled cards, in slot
            // order.
            if (cardManager->deck.size() < dzCardManager::kDeckSize) {
                cardManager->deck.push_back(card);
            }
        }
    }
    landedCount = 0;
    cost = kFirstCost;
    if (withMachine) {
        // Built last, so it reads the starting cost already set above for its cost sign.
        buildMachine();
    }
    return true;
}

void dzMenuArcadeCardShuffle::buildMachine()
{
    // The machine is a child of the overlay at z 0, below the slots and cards at z 10 and 11.
    machine = engine::Node::create();
    machine->setPosition(0.0f, kMachineStartY);
    addChild(machine, 0);
    machineFront = engine::Node::create();
    machine->addChild(machineFront, 1);

    // Returns null when the frame cannot be made; callers keep or test that null, so a missing
    // frame leaves its part out instead of failing.
    auto sprite = [this](engine::Node* parent, const char* frame, const engine::Vec2& position, int zOrder) {
        engine::Sprite* made = _frames.createSprite(frame);
        if (made) {
            made->setPosition(position);
            parent->addChild(made, zOrder);
        }
        return made;
    };
    // Added to the machine at z 3, above machineFront at z 1; it stays in place until
    // showOutOfService drops it.
    outOfServiceSign = sprite(machine, "TVL_card_selector_out_of_service_sign.png", { 0.0f, 101.0f }, 3);
    sprite(machineFront, "TVL_card_selector_chain.png", { 0.0f, 60.0f }, 0);
    costNumber = dzLabelNumber::create(cost, 7.0f, 3);
    walletNumber = dzLabelNumber::create(getTotalCurrency(), 7.0f, 7);
    // The numbers may be null, so the colour is set only on those that were created.
    for (dzLabelNumber* number : { costNumber, walletNumber }) {
        if (number) {
            number->setColor(kSignNumberColour);
        }
    }
    if (engine::Sprite* costSign = sprite(machine, "TVL_card_selector_sign_cost.png", { -193.0f, -34.0f }, 0)) {
        addSign(costSign, "card_selector_cost_title", costNumber, { 51.5f, 11.0f });
    }
    if (engine::Sprite* walletSign
        = sprite(machine, "TVL_card_selector_sign_wallet.png", { 193.0f, -34.0f }, 0)) {
        addSign(walletSign, "card_selector_wallet_title", walletNumber, { 65.5f, 11.0f });
    }
    button = sprite(machineFront, kButtonNormal, { 0.0f, -25.0f }, 0);
    sprite(machineFront, "TVL_card_selector_chains.png", { 0.0f, 67.0f }, 0);
    face = sprite(machineFront, kFaceClosed, { 0.0f, 34.0f }, 0);
    board = sprite(machineFront, "TVL_card_selector_board.png", { 0.0f, 0.0f }, 0);
    // Starts hidden with no frame; showPlayerThrough sets its frame and shows it each frame the
    // player is behind the board.
    playerThrough = engine::Sprite::create();
    playerThrough->setOpacity(kPlayerThroughOpacity);
    playerThrough->setVisible(false);
    machineFront->addChild(playerThrough, 3);
    sprite(machineFront, "TVL_card_selector_face_front.png", { 0.0f, 44.0f }, 2);
    sprite(machineFront, "TVL_card_selector_cursor.png", { 1.0f, -14.0f }, 2);
    leftHand = sprite(machineFront, "TVL_card_selector_handleft.png", kLeftHandRest, 2);
    rightHand = sprite(machineFront, "TVL_card_selector_handright.png", kRightHandRest, 2);
    for (engine::Sprite* hand : { leftHand, rightHand }) {
        if (hand) {
            // The anchor near each hand's base makes its position the point it reaches from.
            hand->setAnchorPoint({ 0.5f, 0.1f });
        }
    }
    // The drop starts at once when the machine is built, from kMachineStartY down to
    // kMachineRestY.
    machine->runAction(dropTo({ 0.0f, kMachineRestY }));
}

void dzMenuArcadeCardShuffle::addSign(
    engine::Node* sign, const char* titleKey, dzLabelNumber* number, const engine::Vec2& numberPosition)
{
    if (engine::Label* title = dzCreateLabel(kSignFont, dzLocalization::getInstance()->getTextUpper(titleKey),
            engine::TextHAlignment::CENTER)) {
        // Title and number positions are in the sign's own space, so they move with the sign.
        title->setPosition(40.0f, 28.0f);
        // A long word ("PORTE-MONNAIE") is scaled down to stay on its sign.
        dzFitLabel(title, sign->getContentSize().width - 2.0f * kSignTitleMargin, 0.0f, false);
        title->setColor(kSignTitleColour);
        title->enableShadow(kShadow, kShadowOffset, 1);
        sign->addChild(title);
    }
    if (number) {
        number->setPosition(numberPosition);
        sign->addChild(number);
    }
}

engine::Sprite* dzMenuArcadeCardShuffle::addCardSprite(kDzCardType card, const engine::Vec2& position, int zOrder)
{
    const char* image = cardMenuImage(card);
    // With no menu image for the card an empty frame name is passed, and any null sprite that
    // results is returned to the caller unchanged.
    engine::Sprite* sprite = _frames.createSprite(image ? image : "");
    if (sprite) {
        sprite->setPosition(position);
        // Cards share the slots' see-through opacity, so a flown or laid card looks like the slot
        // beneath it.
        sprite->setOpacity(kSlotOpacity);
        addChild(sprite, zOrder);
    }
    return sprite;
}

bool dzMenuArcadeCardShuffle::ownsMachineCards() const
{
    // Exactly kMachineCards owned cards already brings the machine; false without a card manager.
    return cardManager && cardManager->ownedCards.size() >= kMachineCards;
}

size_t dzMenuArcadeCardShuffle::queuedCards() const
{
    return cardManager ? cardManager->deck.size() : 0;
}

void dzMenuArcadeCardShuffle::onEnter()
{
    dzMenuScene::onEnter();
    // machine is non-null only when buildMachine ran in init and no barrel has torn it down since.
    if (machine) {
        startSpin();
        scheduleUpdate();
        closeCells();
        // The cells are closed first and then, when the wallet cannot pay the first pick,
        // showOutOfService stops the update and puts them straight back.
        if (cost > getTotalCurrency()) {
            showOutOfService();
        }
    }
    // Registered in every mode, with or without the machine; onBarrelGrabbed removes it after the
    // first event.
    barrelListener = engine::EventListenerCustom::create(
        "event_barrel_grabbed", [this](engine::EventCustom* event) { onBarrelGrabbed(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrelListener, this);
}

void dzMenuArcadeCardShuffle::onExit()
{
    dzMenuScene::onExit();
    stopSpinSound();
    // After a barrel has removed the machine, savedCells is already empty, so restoreCells then
    // changes nothing.
    if (ownsMachineCards()) {
        unscheduleUpdate();
        restoreCells();
    }
    getEventDispatcher()->removeEventListenersForTarget(this);
    barrelListener = nullptr;
}

void dzMenuArcadeCardShuffle::startSpin()
{
    // A handle of -1 means no spin sound plays, so a second call while it still plays does not
    // start another.
    if (spinSoundHandle == -1) {
        spinSoundHandle = dzAudioManager::getInstance()->playEvent(kSpinSound);
    }
    if (!machineFront) {
        return;
    }
    // The clipping window and reel are made once, on the first spin, and kept for later spins.
    if (!reel) {
        reelWindow = makeReelWindow();
        reel = engine::Node::create();
        reel->setCascadeColorEnabled(true);
        reelWindow->addChild(reel);
        machineFront->addChild(reelWindow, 1);
    }
    // The reel is rebuilt each spin from the current deck, which selectCard shortens by one card
    // per pick.
    reel->removeAllChildren();
    if (!deck.empty()) {
        for (int32_t k = 0; kReelCardSpacing * static_cast<float>(k) < kReelLength; ++k) {
            const kDzCardType card = deck[static_cast<size_t>(k) % deck.size()];
            if (engine::Sprite* sprite = _frames.createSprite(cardSelectorImage(card))) {
                sprite->setPosition(kReelCardSpacing * static_cast<float>(k), 0.0f);
                // The tag holds the card kind, and selectCard reads it back to know which card was
                // bought.
                sprite->setTag(card);
                reel->addChild(sprite);
            }
        }
    }
    reelWrapX = reelWrapFor(deck.size());
    reelStartX = reelStartFor(deck.size());
    // Each spin starts at the same offset for its deck size, so the reel never resumes where the
    // last pick stopped.
    reelX = reelStartX;
    reel->setPosition(reelX, kReelY);
}

engine::ClippingNode* dzMenuArcadeCardShuffle::makeReelWindow()
{
    // The layer is only the stencil of the clipping node; its size and origin set where the reel
    // shows, and its colour is never seen.
    engine::LayerColor* opening = engine::LayerColor::create(
        engine::Color4B(255, 255, 255, 255), kReelWindow.size.width, kReelWindow.size.height);
    opening->setPosition(kReelWindow.origin);
    engine::ClippingNode* window = engine::ClippingNode::create(opening);
    // The machine's grey tint reaches the reel through the window.
    window->setCascadeColorEnabled(true);
    return window;
}

void dzMenuArcadeCardShuffle::showPlayerThrough()
{
    if (!playerThrough) {
        return;
    }
    // Without a visible player or frame, behind stays false and the copy is hidden.
    engine::SpriteFrame* frame = player && player->isVisible() ? player->getSpriteFrame() : nullptr;
    bool behind = false;
    if (frame && board) {
        const engine::Rect a = worldBoxOf(player);
        const engine::Rect b = worldBoxOf(board);
        // The same strict overlap as boxesIntersect, on the world boxes of the player and the
        // board.
        behind = a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY()
            && b.getMinY() < a.getMaxY();
    }
    playerThrough->setVisible(behind);
    if (!behind) {
        return;
    }
    playerThrough->setSpriteFrame(frame);
    playerThrough->setAnchorPoint(player->getAnchorPoint());
    const engine::AffineTransform front = machineFront->getNodeToWorldAffineTransform();
    const engine::AffineTransform own = player->getNodeToWorldAffineTransform();
    // Elements a and d of the node-to-world transforms are their x and y scales when there is no
    // rotation, so the ratio gives the player's size inside machineFront.
    playerThrough->setScaleX(own.a / front.a);
    playerThrough->setScaleY(own.d / front.d);
    // The player's position goes from his parent's space to world space and then into machineFront
    // space.
    playerThrough->setPosition(machineFront->convertToNodeSpace(
        player->getParent()->convertToWorldSpace(player->getPosition())));
}

void dzMenuArcadeCardShuffle::update(float dt)
{
    if (player && player->body) {
        // The first player is traced every frame, even when the reel is stopped.
        dzRunTrace::notePlayer(
            player->playerIndex, player->body->position.x, player->body->position.y, player->body->onGround);
    }
    showPlayerThrough();
    // While a picked card is in flight spinning is false, so the reel halts and no second press is
    // taken until onCardLanded resumes.
    if (!spinning || !reel || !button) {
        return;
    }
    reelX = advanceReel(reelX, dt, reelWrapX, reelStartX);
    reel->setPositionX(reelX);

    gbxAABB buttonBox;
    // The button's overlay position is moved left by kArenaLeft to match the player's body box
    // coordinates.
    buttonBox.centre = machine->convertToWorldSpace(button->getPosition()) - engine::Vec2(kArenaLeft, 0.0f);
    const engine::Size& size = button->getContentSize();
    // Half sizes come from the unscaled content size of the button sprite.
    buttonBox.halfSize = engine::Vec2(size.width / 2.0f, size.height / 2.0f);
    if (player && player->body && gbxAABB::overlaps(player->body->box, buttonBox)) {
        _frames.show(button, kButtonPressed);
        // Stopping the idle blink keeps it from replacing the pressed frame.
        button->stopAllActions();
        selectCard();
        return;
    }
    // The idle loop is found by its tag, so it is created only once and not again each frame.
    if (!button->getActionByTag(kButtonActionTag)) {
        _frames.show(button, kButtonNormal);
        // A 3 s pause, followed by the button animation when the registry has it, repeated
        // forever.
        engine::ActionInterval* blink = engine::DelayTime::create(3.0f);
        if (engine::Animation* animation = dzAnimationRegistry::getInstance()->getAnimation(kButtonAnimation)) {
            blink = engine::Sequence::create(blink, engine::Animate::create(animation), nullptr);
        }
        engine::Action* idle = engine::RepeatForever::create(blink);
        idle->setTag(kButtonActionTag);
        button->runAction(idle);
    }
}

void dzMenuArcadeCardShuffle::selectCard()
{
    if (!spinning || !reel) {
        return;
    }
    std::array<float, kReelSprites> cardXs {};
    const auto& cards = reel->getChildren();
    // Only the first kReelSprites reel children fit in the fixed buffer; any further children are
    // not considered.
    const size_t count = std::min(cards.size(), cardXs.size());
    for (size_t i = 0; i < count; ++i) {
        cardXs[i] = cards.at(i)->getPositionX();
    }
    const int32_t nearest = nearestCard(reelX, std::span<const float>(cardXs.data(), count));
    if (nearest < 0) {
        return;
    }
    engine::Node* chosen = cards.at(static_cast<size_t>(nearest));
    // Snapping the reel to minus the card's x puts the chosen card exactly under the cursor.
    reelX = -chosen->getPositionX();
    reel->setPositionX(reelX);
    const auto card = static_cast<kDzCardType>(chosen->getTag());
    // One copy of the chosen kind leaves the deck, so the next reel is built without it.
    if (auto found = std::find(deck.begin(), deck.end(), card); found != deck.end()) {
        deck.erase(found);
    }

    // The wallet is charged the current cost before the cost rises, so the first pick costs 35 and
    // the next 45.
    setTotalCurrency(getTotalCurrency() - cost);
    dzRunTrace::note("card_picked",
        std::string(cardTypeName(card)) + " cost " + std::to_string(cost) + " wallet "
            + std::to_string(getTotalCurrency()));
    if (walletNumber) {
        walletNumber->value = getTotalCurrency();
        walletNumber->updateDigits();
    }
    cost += kCostStep;
    if (costNumber) {
        costNumber->value = cost;
        costNumber->updateDigits();
    }
    chosenCards.push_back(card);
    if (face) {
        _frames.show(face, kFaceOpen);
    }
    const float slotOrigin = slotX(0, slotCount);
    if (leftHand) {
        // The card is launched mid-gesture, once the left hand reaches out after 0.05 s, and the
        // hand then returns in 0.3 s.
        leftHand->runAction(engine::Sequence::create(handMove(kLeftHandReach, 0.05f),
            engine::CallFunc::create(
                [this, card, slotOrigin] { flyChosenCard(card, slotOrigin, kSlotY, kFlightSeconds); }),
            handMove(kLeftHandRest, 0.3f), nullptr));
    }
    dzAudioManager::getInstance()->playEvent(kSelectSound);
    stopSpinSound();
    if (rightHand) {
        rightHand->runAction(
            engine::Sequence::create(handMove(kRightHandReach, 0.05f), handMove(kRightHandRest, 0.3f), nullptr));
    }
    // The manager's deck takes the card now, before the flight, and is capped at its capacity.
    if (cardManager && cardManager->deck.size() < dzCardManager::kDeckSize) {
        cardManager->deck.push_back(card);
    }
    // Reset only after the actions are queued; onCardLanded sets it true again when another pick
    // is possible.
    spinning = false;
}

void dzMenuArcadeCardShuffle::flyChosenCard(
    kDzCardType card, float slotOriginX, float slotY, float flightSeconds)
{
    if (entityWorld && entityWorld->startHorizontalShake) {
        entityWorld->startHorizontalShake(0.6f, 20);
    }
    if (engine::Sprite* flying = addCardSprite(card, { 0.0f, kCardStartY }, 10)) {
        // Worked example with four slots: slotOriginX is -105, so landedCount 0, 1, 2, 3 send
        // cards to -105, -35, 35, 105.
        const engine::Vec2 slot(static_cast<float>(landedCount * kSlotSpacing) + slotOriginX, slotY);
        flying->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::MoveTo::create(flightSeconds, slot), engine::ScaleTo::create(flightSeconds, 1.0f), nullptr),
            engine::CallFunc::create([this] { onCardLanded(); }), nullptr));
    }
    // selectCard has already pushed the card before this runs, so a deck full now means this was
    // the last pick: the machine rises away and the cells and update stop.
    if (queuedCards() >= dzCardManager::kDeckSize) {
        if (machine) {
            machine->runAction(engine::MoveTo::create(0.3f, { 0.0f, kMachineGoneY }));
        }
        restoreCells();
        stopUpdating();
    }
    // Counted after the slot is computed, so the next card goes to the next slot.
    ++landedCount;
}

void dzMenuArcadeCardShuffle::onCardLanded()
{
    // The cost here has already risen for the next pick, so the test is whether the next card can
    // be bought.
    if (cost > getTotalCurrency()) {
        showOutOfService();
    }
    if (face) {
        _frames.show(face, kFaceClosed);
    }
    // Spinning restarts only while the deck still has room; otherwise the machine has already left
    // in flyChosenCard.
    if (machineFront && queuedCards() < dzCardManager::kDeckSize) {
        startSpin();
        spinning = true;
    }
    if (entityWorld && entityWorld->startVerticalShake) {
        const auto picks = static_cast<int32_t>(chosenCards.size());
        // The shake grows with each pick: after one pick it lasts 0.7 s with strength 5, after two
        // 0.8 s with strength 10.
        entityWorld->startVerticalShake(static_cast<float>(picks + 1) * 0.1f + 0.5f, picks * 5);
    }
}

void dzMenuArcadeCardShuffle::showOutOfService()
{
    if (machineFront) {
        // Cascading colour lets the grey tint reach every part of the front, and through the reel
        // window the reel too.
        machineFront->setCascadeColorEnabled(true);
        machineFront->runAction(engine::TintTo::create(0.2f, 100, 100, 100));
    }
    if (outOfServiceSign) {
        // The sign falls from its starting height of 101 to 11 in machine space with the same
        // bounce as the machine.
        outOfServiceSign->runAction(dropTo({ 0.0f, 11.0f }));
    }
    for (dzLabelNumber* number : { walletNumber, costNumber }) {
        if (number) {
            number->setColor(kOutOfServiceColour);
        }
    }
    // No further press can be taken once updates stop, even though spinning may still be true.
    stopUpdating();
    restoreCells();
}

void dzMenuArcadeCardShuffle::stopUpdating()
{
    // The player is no longer followed: no copy of him may stay behind over the board.
    if (playerThrough) {
        playerThrough->setVisible(false);
    }
    // Nothing restarts the update after this; only a later onEnter schedules it again.
    unscheduleUpdate();
}

void dzMenuArcadeCardShuffle::onBarrelGrabbed(engine::EventCustom* /*event*/)
{
    // Removed first, so only the first barrel event is handled.
    getEventDispatcher()->removeEventListenersForTarget(this);
    barrelListener = nullptr;
    if (cardManager) {
        cardManager->refillDeck();
    }
    stopSpinSound();
    if (machine) {
        machine->removeFromParent();
        // Every pointer into the removed machine's subtree is cleared, so later calls such as
        // onExit and hasMachine see it gone.
        machine = machineFront = reel = nullptr;
        reelWindow = nullptr;
        face = button = leftHand = rightHand = outOfServiceSign = nullptr;
        walletNumber = costNumber = nullptr;
        unscheduleUpdate();
        restoreCells();
    }
    // With cascading opacity the fade below reaches every child, cards and slots included.
    setCascadeOpacityEnabled(true);
    if (cardManager) {
        for (size_t i = 0; i < cardManager->deck.size(); ++i) {
            // The slots are filled with the manager's deck after refillDeck, in deck order.
            addCardSprite(cardManager->deck[i], { slotX(static_cast<int32_t>(i), slotCount), kSlotY }, 10);
        }
    }
    // After a 2 s fade to zero the overlay removes itself from its parent.
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeSeconds, 0),
        engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); }), nullptr));
}

void dzMenuArcadeCardShuffle::closeCells()
{
    if (!grid) {
        return;
    }
    for (int32_t index : kCardSelectorCells) {
        // Indices outside the grid and cells the player's body overlaps are left open, so he is
        // never shut inside a solid cell.
        if (index < 0 || static_cast<size_t>(index) >= grid->cells.size() || cellUnderPlayer(index)) {
            continue;
        }
        const int32_t value = grid->cells[static_cast<size_t>(index)];
        // Cells already solid are not saved, so restoreCells never reopens a cell the machine did
        // not change.
        if (value == kGbxCellSolid) {
            continue;
        }
        // The value from before this change is kept under the cell's index until restoreCells puts
        // it back.
        savedCells.emplace(index, value);
        grid->setCellValue(kGbxCellSolid, index);
    }
}

bool dzMenuArcadeCardShuffle::cellUnderPlayer(int32_t index) const
{
    // Without a player body nothing counts as under the player, so every cell in range may be
    // closed.
    if (!player || !player->body) {
        return false;
    }
    gbxAABB cell;
    // Only closeCells calls this, after checking that grid is non-null.
    cell.centre = grid->getCellCenter(index);
    cell.halfSize = grid->halfCellSize;
    return boxesIntersect(cell, player->body->box);
}

void dzMenuArcadeCardShuffle::restoreCells()
{
    if (grid) {
        for (const auto& [index, value] : savedCells) {
            // A cell changed since the machine closed it keeps its new value.
            if (static_cast<size_t>(index) < grid->cells.size()
                && grid->cells[static_cast<size_t>(index)] == kGbxCellSolid) {
                grid->setCellValue(value, index);
            }
        }
    }
    // Cleared whether or not each cell was put back, so a later call restores nothing a second
    // time.
    savedCells.clear();
}

void dzMenuArcadeCardShuffle::stopSpinSound()
{
    // Resetting the handle to -1 lets startSpin begin a new spin sound later.
    if (spinSoundHandle != -1) {
        dzAudioManager::getInstance()->stopEvent(spinSoundHandle);
        spinSoundHandle = -1;
    }
}
