/*
 * Builds the card shop: a board that drops in, holding every catalogue card on a horizontal row
 * inside a clipping mask. Cards are split into three tiers by separators, and each tier has title
 * and condition texts. selectCard raises one card, scrolls the row toward it and fades out row
 * texts that would not fit whole inside the mask window. Arrow controls and mouse clicks change
 * the selected card only through listeners that onEnter attaches to a top-level anchor node and
 * onExit removes. Arrow controls act only while the info button has focus. Info, or clicking the
 * selected card, replaces this screen with the card's details page. Back pops the screen and runs
 * shopClosedCallback.
 */
#include "game/frontend/dzMenuShop.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ClippingNode.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/dzStringUtils.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuShopDetails.h"
#include "game/frontend/dzShopWallet.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>

// A global; onBack runs a copy of it after popping the screen.
std::function<void()> shopClosedCallback;
// A global anchor set in onEnter. onExit clears it only if it still belongs to this screen.
engine::Node* shopListenerAnchor = nullptr;

namespace {

constexpr const char* kBoardFrame = "TVL_menu_board_shop_2.png";
// Tags the text fades, so a new fade can stop the one still running.
constexpr int kTextFadeTag = 41;
constexpr const char* kSeparatorFrame = "TVL_menu_shop_seperator.png";
constexpr const char* kOrnamentFrame = "TVL_menu_pool_ornament.png";
constexpr const char* kTierTitleFont = "fonts/TVL_eccentric_medium.fnt";
constexpr const char* kTierTextFont = "fonts/TVL_gobly.fnt";
constexpr const char* kStrikeImage = "misc/TVL_whitePixel.png";
// The board starts above the view at y 348 and drops to rest at y 18.
const engine::Vec2 kBoardStart(0.0f, 348.0f);
const engine::Vec2 kBoardRest(0.0f, 18.0f);
const engine::Vec2 kTitlePosition(238.0f, 252.0f);
const engine::Vec2 kMaskPosition(238.0f, 119.0f);
const engine::Vec2 kWalletPosition(60.0f, 47.0f);
const engine::Vec2 kInfoPosition(240.0f, 46.0f);
constexpr float kBackX = 238.0f;
constexpr float kFirstCardX = 216.0f;
constexpr float kCardSpacing = 70.0f;
// A selected card rises to y 42.5, then settles at y 40; other cards sit at kCardY.
constexpr float kRaisedY = 42.5f;
constexpr float kSelectedY = 40.0f;
constexpr float kCardMoveSeconds = 0.05f;
constexpr float kScrollSeconds = 0.1f;
constexpr float kEaseRate = 2.0f;
constexpr float kTitleY = 125.0f;
constexpr float kStatusY = 105.0f;
// The least step between the two condition lines of a tier.
constexpr float kConditionLineStep = 10.0f;
constexpr float kSeparatorGap = 20.0f;

// Anchored at its left middle, so at is where the text starts; null when no label can be made.
engine::Label* addRowLabel(engine::Node* row, const char* font, const std::string& text, const engine::Vec2& at)
{
    engine::Label* label = dzBoardParts::createCaption(font, text);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(at);
        row->addChild(label);
    }
    return label;
}

} // namespace

dzMenuShop* dzMenuShop::create(const int& selectedIndex)
{
    auto* screen = new dzMenuShop();
    if (!screen->init(selectedIndex)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuShop::~dzMenuShop() = default;

// Position 0 is at x 216, and each later position is 70 further along. Each tier after the first
// adds one more kTierGap, so a tier-3 card has two gaps.
float dzMenuShop::cardX(int rowPosition)
{
    return kFirstCardX + kCardSpacing * static_cast<float>(rowPosition)
        + kTierGap * static_cast<float>(tierOf(rowPosition) - 1);
}

int dzMenuShop::tierOf(int rowPosition)
{
    // Positions from kTierThreeStart on are tier 3, those from kTierTwoStart on are tier 2, and
    // earlier ones are tier 1.
    return rowPosition >= kTierThreeStart ? 3 : rowPosition >= kTierTwoStart ? 2 : 1;
}

dzShopTierFlags dzMenuShop::tierFlags(int firstCardState, int bought, int tier)
{
    dzShopTierFlags flags;
    // Tier 1 is always open and always has enough bought. A higher tier is open once its first
    // card is past Locked, and it needs at least as many bought "cards" as its number; for
    // example, tier 3 needs three.
    flags.open = tier <= 1 || firstCardState > dzCardCatalogueEntry::Locked;
    flags.enoughBought = tier <= 1 || bought >= tier;
    flags.unlocked = flags.open && flags.enoughBought;
    return flags;
}

float dzMenuShop::scrollXFor(float x)
{
    // Moving the row to -x brings the card to the mask's origin. For cards near the start,
    // kRowStartX is smaller, so the row stays where it starts.
    return std::min(kRowStartX, -x);
}

bool dzMenuShop::init(int selectedIndex)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // -1 means no card is selected, so the first selectCard is never skipped as a repeat and
    // counts as the first selection.
    currentIndex = -1;
    mouseListener = nullptr;
    controlListener = nullptr;
    const int balance = getTotalCurrency();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    dzLocalization* texts = dzLocalization::getInstance();

    board = dzBoardParts::addBoard(this, kBoardFrame);
    menu = dzMenu::create();
    if (!board || !menu) {
        return false;
    }
    board->setPosition(kBoardStart);
    if (engine::Label* title = dzBoardParts::createCaption(dzBoardParts::kTitleFont, texts->getText("map_arena_shop_name"))) {
        title->setPosition(kTitlePosition);
        board->addChild(title);
    }

    engine::Sprite* stencil = engine::Sprite::create(kMaskImage);
    if (!stencil) {
        engine::logMessage("card shop: cannot load the mask '%s'; the row is drawn unclipped", kMaskImage);
    }
    // Without a stencil the row is not clipped, and fadeRowTexts then leaves every text as it is.
    mask = stencil ? engine::ClippingNode::create(stencil) : engine::ClippingNode::create();
    if (!mask) {
        return false;
    }
    mask->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    mask->setPosition(kMaskPosition);
    board->addChild(mask);

    dzWidgetFrames frames("dzMenuShop");
    engine::Sprite* leftOrnament = frames.createSprite(kOrnamentFrame);
    engine::Sprite* rightOrnament = frames.createSprite(kOrnamentFrame);
    if (leftOrnament && rightOrnament) {
        leftOrnament->setPosition(23.0f, 121.5f);
        // The left ornament is mirrored on x.
        leftOrnament->setScaleX(-leftOrnament->getScaleX());
        board->addChild(leftOrnament);
        rightOrnament->setPosition(453.0f, 122.0f);
        board->addChild(rightOrnament);
    }

    // A fully transparent layer, 1000 by 100, that carries the cards and their texts.
    cardRow = engine::LayerColor::create(engine::Color4B(255, 0, 0, 0), 1000.0f, 100.0f);
    if (!cardRow) {
        return false;
    }
    cardRow->setPosition(kRowStartX, -51.0f);
    mask->addChild(cardRow);

    // The wallet is optional; without it the shop still opens.
    wallet = dzShopWallet::create(balance, 0.0f);
    if (wallet) {
        wallet->setPosition(kWalletPosition);
        board->addChild(wallet);
    }

    std::vector<dzCardCatalogueEntry*> entries = dzCardCatalogue::getInstance()->getAllEntries();
    slots.clear();
    slots.reserve(entries.size());
    // Cards that cannot be made are skipped. A slot's index is its position on the row, not its
    // catalogue index, so slots stay contiguous.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        dzMenuCard* card = dzMenuCard::create(entries[i], true);
        if (!card) {
            continue;
        }
        const auto index = static_cast<int16_t>(slots.size());
        // Cards start evenly spaced; layoutTiers then moves later tiers apart.
        card->setPosition(kFirstCardX + kCardSpacing * index, kCardY);
        slots.push_back({ index, entries[i], card });
        cardRow->addChild(card);
    }
    layoutTiers();
    mask->setContentSize(engine::Size::ZERO);

    backButton = dzBigButton::create(texts->getText("button_back"));
    infoButton = dzSmallButton::create(texts->getText("button_info"), kTierTextFont);
    if (!backButton || !infoButton) {
        return false;
    }
    backButton->setPositionX(kBackX);
    // The back button calls onBack and the info button calls onInfo.
    backButton->setOnActivate([this](dzMenuItem*) { onBack(); });
    infoButton->setPosition(kInfoPosition);
    infoButton->setOnActivate([this](dzMenuItem*) { onInfo(); });

    menu->swallowEvents = true;
    menu->addItem(backButton, { { 0, 0 } });
    menu->addItem(infoButton, { { 0, 1 } });
    menu->setBackItem(backButton);
    // The info button has focus first; handleControl moves cards only while it does.
    menu->selectItem(infoButton);
    // An out-of-range index selects nothing, and currentIndex stays -1.
    selectCard(selectedIndex);
    board->addChild(menu);

    // The board drops to kBoardRest with no delay.
    dzBoardParts::dropIn(board, menu, kBoardRest, 0.0f);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
    return true;
}

void dzMenuShop::addSeparator(float x)
{
    dzWidgetFrames frames("dzMenuShop");
    if (engine::Sprite* separator = frames.createSprite(kSeparatorFrame)) {
        separator->setPosition(x, kCardY);
        cardRow->addChild(separator);
    }
}

// Adds a tier's title, with "%" replaced by the tier number. An unlocked tier gets one "unlocked"
// line. Any other tier gets both condition lines, and each condition already met is struck
// through.
void dzMenuShop::addTierLines(int tier, float x, const dzShopTierFlags& flags)
{
    dzLocalization* texts = dzLocalization::getInstance();
    const std::string number = std::to_string(tier);
    addRowText(addRowLabel(cardRow, kTierTitleFont,
        replaceFirst(texts->getText("card_tier_title"), "%", number), engine::Vec2(x, kTitleY)));
    if (flags.unlocked) {
        addRowText(addRowLabel(
            cardRow, kTierTextFont, texts->getText("card_tier_unlocked"), engine::Vec2(x, kStatusY)));
        return;
    }
    const struct {
        const char* key;
        bool met;
    } lines[] = { { "card_tier_info_1", flags.open }, { "card_tier_info_2", flags.enoughBought } };
    float y = kStatusY;
    for (const auto& line : lines) {
        engine::Label* label = addRowLabel(cardRow, kTierTextFont,
            "- " + replaceFirst(texts->getText(line.key), "%", number), engine::Vec2(x, y));
        if (!label) {
            continue;
        }
        // A whole line of the font lower, so the descenders of one line and
        // the accents of the next do not meet.
        y -= std::max(kConditionLineStep, label->getCommonLineHeight());
        // Only met conditions get a strike.
        engine::Sprite* strike = line.met ? engine::Sprite::create(kStrikeImage) : nullptr;
        if (strike) {
            dzUseNearestFiltering(strike);
            strike->setColor(engine::Color3B(241, 235, 181));
            strike->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            // The strike sits 1.5 below the label's centre and is scaled in x by the label's
            // width.
            strike->setPosition(label->getPosition() + engine::Vec2(0.0f, -1.5f));
            strike->setScaleX(label->getContentSize().width);
            cardRow->addChild(strike);
        }
        // The strike is stored with its label, so fadeRowTexts fades both together.
        addRowText(label, strike);
    }
}

void dzMenuShop::addRowText(engine::Label* label, engine::Sprite* strike)
{
    if (label) {
        rowTexts.push_back({ label, strike });
    }
}

void dzMenuShop::layoutTiers()
{
    // An empty catalogue gets no separators or tier texts.
    if (slots.empty()) {
        return;
    }
    const int count = static_cast<int>(slots.size());
    const int bought = static_cast<int>(dzCardCatalogue::getInstance()->getBoughtEntries("cards").size());
    auto halfWidth = [this](int i) { return slots[i].card->getContentSize().width * 0.5f; };
    auto xOf = [this](int i) { return slots[i].card->getPositionX(); };

    // The first separator sits 20 left of the first card's left edge, and the info text ends 18
    // left of that separator.
    const float separatorA = xOf(0) - halfWidth(0) - kSeparatorGap;
    addSeparator(separatorA);
    if (engine::Label* info = dzBoardParts::createCaption(
            kTierTextFont, dzLocalization::getInstance()->getText("shop_cards_info_text"))) {
        info->setAlignment(engine::TextHAlignment::RIGHT);
        info->setMaxLineWidth(110);
        info->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        info->setPosition(separatorA - 18.0f, 47.0f);
        cardRow->addChild(info);
        addRowText(info);
    }
    addTierLines(1, xOf(0) - halfWidth(0), tierFlags(dzCardCatalogueEntry::Available, bought, 1));

    const int tierStarts[] = { kTierTwoStart, kTierThreeStart };
    for (int t = 0; t < 2; ++t) {
        // Each later tier that has cards gets a separator after the previous tier's last card. Its
        // cards and those after are then moved to cardX, and its texts start at its first card's
        // left edge.
        const int first = tierStarts[t];
        // If tier two has no cards, the loop stops before tier three too.
        if (first >= count) {
            break;
        }
        // The separator uses the previous card's position before the later cards move; that card
        // is already in place.
        addSeparator(xOf(first - 1) + halfWidth(first - 1) + kSeparatorGap);
        for (int i = first; i < count; ++i) {
            slots[i].card->setPositionX(cardX(i));
        }
        addTierLines(t + 2, xOf(first) - halfWidth(first), tierFlags(slots[first].entry->state, bought, t + 2));
    }
    // A last separator closes the row after the final card.
    addSeparator(xOf(count - 1) + halfWidth(count - 1) + kSeparatorGap);
}

void dzMenuShop::selectCard(int index)
{
    // Reselecting the current card, or an index outside the slots, does nothing.
    if (index == currentIndex || index < 0 || index >= static_cast<int>(slots.size())) {
        return;
    }
    auto move = [](float x, float y) {
        return engine::EaseInOut::create(engine::MoveTo::create(kCardMoveSeconds, engine::Vec2(x, y)), kEaseRate);
    };
    // The card that had the selection drops back to kCardY and is unselected.
    if (currentIndex >= 0) {
        dzMenuCard* old = slots[currentIndex].card;
        old->stopAllActions();
        old->runAction(move(old->getPositionX(), kCardY));
        old->unselect();
    }
    const bool first = currentIndex < 0;
    currentIndex = index;
    dzMenuCard* card = slots[index].card;
    const float x = card->getPositionX();
    card->stopAllActions();
    // The card rises to kRaisedY, waits 0.2 s, then settles at kSelectedY; any motion still
    // running is stopped first.
    card->runAction(engine::Sequence::create(move(x, kRaisedY), engine::DelayTime::create(0.2f), move(x, kSelectedY), nullptr));
    card->select();

    cardRow->stopAllActions();
    cardRow->runAction(engine::EaseInOut::create(
        engine::MoveTo::create(kScrollSeconds, engine::Vec2(scrollXFor(x), cardRow->getPositionY())), kEaseRate));
    // Texts fade toward where the row will end up, not where it is now; on the first selection
    // they are set at once.
    fadeRowTexts(scrollXFor(x), first);
    // Info is disabled while a locked card is selected.
    infoButton->setDisabled(slots[index].entry->state == dzCardCatalogueEntry::Locked);
}

void dzMenuShop::fadeRowTexts(float rowX, bool immediate)
{
    // Without a stencil there is no window to measure, so opacities stay as they are.
    if (!mask || !mask->getStencil()) {
        return;
    }
    const engine::Rect window = mask->getStencil()->getBoundingBox();
    for (const dzShopRowText& text : rowTexts) {
        const engine::Rect box = text.label->getBoundingBox();
        // A text shows only if its whole box, shifted by rowX, lies inside the stencil's box. For
        // example, with the window 0 to 400 and rowX -300, a label from 250 to 350 lands at -50 to
        // 50, so it is hidden.
        const bool whole
            = rowX + box.getMinX() >= window.getMinX() && rowX + box.getMaxX() <= window.getMaxX();
        const uint8_t opacity = whole ? 255 : 0;
        for (engine::Node* node :
            { static_cast<engine::Node*>(text.label), static_cast<engine::Node*>(text.strike) }) {
            if (!node) {
                continue;
            }
            node->stopActionByTag(kTextFadeTag);
            // On the first selection, or when the node already has the target opacity, it is set
            // directly. Otherwise it fades over kScrollSeconds.
            if (immediate || node->getOpacity() == opacity) {
                node->setOpacity(opacity);
                continue;
            }
            engine::Action* fade = engine::FadeTo::create(kScrollSeconds, opacity);
            fade->setTag(kTextFadeTag);
            node->runAction(fade);
        }
    }
}

void dzMenuShop::selectNextCard()
{
    // Clamped at the last card.
    selectCard(std::min(currentIndex + 1, static_cast<int>(slots.size()) - 1));
}

void dzMenuShop::handleControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // Only presses count, and only while the info button has focus, so left and right do nothing
    // while back is selected.
    if (!input || !input->pressed || !infoButton->isSelected()) {
        return;
    }
    if (input->control == kDzControlMenuRight) {
        selectNextCard();
    } else if (input->control == kDzControlMenuLeft) {
        // Clamped at the first card.
        selectCard(std::max(currentIndex - 1, 0));
    }
}

void dzMenuShop::onMouseDown(engine::Event* event)
{
    auto* mouse = static_cast<engine::EventMouse*>(event);
    const engine::Vec2 cursor(mouse->getCursorX(), mouse->getCursorY());
    for (const dzShopCardSlot& slot : slots) {
        const engine::Vec2 local = slot.card->convertToNodeSpace(cursor);
        const engine::Size size = slot.card->getBoundingBox().size;
        // The test uses the card's own node space against its bounding box size; a click outside
        // every card falls through.
        if (local.x < 0.0f || local.y < 0.0f || local.x > size.width || local.y > size.height) {
            continue;
        }
        // A hit stops the event, so nothing else gets the click. A click on the selected card
        // opens its details; a click on any other card selects it.
        event->stopPropagation();
        if (slot.index == currentIndex) {
            infoButton->activate();
        } else {
            selectCard(slot.index);
        }
        return;
    }
}

void dzMenuShop::onEnter()
{
    dzMenuScene::onEnter();
    // A fresh anchor, placed above every other child. Both listeners use scene-graph priority on
    // it.
    shopListenerAnchor = engine::Node::create();
    addChild(shopListenerAnchor, 999);
    controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { handleControl(event); });
    mouseListener = engine::EventListenerMouse::create();
    mouseListener->onMouseDown = [this](engine::Event* event) { onMouseDown(event); };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(controlListener, shopListenerAnchor);
    dispatcher->addEventListenerWithSceneGraphPriority(mouseListener, shopListenerAnchor);
}

void dzMenuShop::onExit()
{
    dzMenuScene::onExit();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(controlListener);
    dispatcher->removeEventListener(mouseListener);
    controlListener = nullptr;
    mouseListener = nullptr;
    // If another shop has since set the global anchor, that anchor is left alone. Otherwise any
    // remaining listeners on it go before it is cleared.
    if (shopListenerAnchor && shopListenerAnchor->getParent() == this) {
        dispatcher->removeEventListenersForTarget(shopListenerAnchor, false);
        shopListenerAnchor = nullptr;
    }
}

void dzMenuShop::onInfo()
{
    // With no card selected or no controller, info does nothing.
    if (currentIndex < 0 || !controller) {
        return;
    }
    if (dzMenuScene* page = dzMenuShopDetails::create(slots[currentIndex], false)) {
        // The replace releases this screen while its button's callback runs.
        const dzRetainScope keep(this);
        controller->replace(page);
    }
}

void dzMenuShop::onBack()
{
    // Popping can release this screen, and the callback runs after it.
    const dzRetainScope keep(this);
    if (controller) {
        controller->pop();
    }
    // The callback may be emptied by the one it runs.
    if (std::function<void()> closed = shopClosedCallback) {
        closed();
    }
}
