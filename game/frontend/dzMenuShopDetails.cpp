/*
 * Builds the page of one card and runs its purchase. `init` lays a board with the card's name,
 * picture, short and long descriptions and conditions, the wallet when opened from the shop, a
 * back button and, for a card not yet bought, a buy button; then it drops the board in. A purchase
 * goes buy button → `confirmPurchase` (menu disabled, dialog shown) → `onPurchaseDialogResult`
 * (refused or bought) → `enableMenuAfter`, which turns the menu back on after a delay. The menu
 * stays disabled from the question until that delayed call, so the page takes no second purchase
 * meanwhile.
 */
#include "game/frontend/dzMenuShopDetails.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/dzStringUtils.h"
#include "game/app/dzToString.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuCollection.h"
#include "game/frontend/dzShopWallet.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzDialog.h"

namespace {

constexpr const char* kBoardFrame = "TVL_menu_board_shop_2.png";
constexpr const char* kBodyFont = "fonts/TVL_dorv.fnt";
const engine::Color3B kBodyColour { 255, 241, 204 };
const engine::Vec2 kBoardStart(0.0f, 348.0f);
const engine::Vec2 kBoardRest(0.0f, 18.0f);

struct CollectionAchievement {
    int cards;
    int achievement;
};
// Each pair is a bought-card threshold and the achievement it unlocks; 10 bought cards reach the
// first two pairs.
constexpr CollectionAchievement kCollectionAchievements[] = { { 6, 9 }, { 10, 10 }, { 14, 11 } };

// Counted afresh on each call, so a count taken right after a purchase includes the card just
// bought.
int boughtCards()
{
    return static_cast<int>(dzCardCatalogue::getInstance()->getBoughtEntries("cards").size());
}

// A caption (or, with a colour, body text) added to the board.
engine::Label* addText(engine::Node* board, const char* font, const std::string& text, const engine::Vec2& at,
    const engine::Vec2& anchor, const engine::Color3B* colour = nullptr)
{
    // A failed caption is not added and null goes back, so callers such as the description's line
    // width skip their own styling.
    engine::Label* label = dzBoardParts::createCaption(font, text);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        if (colour) {
            label->setColor(*colour);
        }
        board->addChild(label);
    }
    return label;
}

} // namespace

dzMenuShopDetails* dzMenuShopDetails::create(const dzShopCardSlot& slot, bool fromCollection)
{
    // On a failed init the screen is deleted directly, as it has not been autoreleased yet.
    auto* screen = new dzMenuShopDetails();
    if (!screen->init(slot, fromCollection)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuShopDetails::~dzMenuShopDetails() = default;

bool dzMenuShopDetails::init(const dzShopCardSlot& slot, bool collection)
{
    // A slot without a catalogue entry cannot fill the page, so it fails before anything is added.
    if (!dzMenuScene::init() || !slot.entry) {
        return false;
    }
    const dzCardCatalogueEntry& entry = *slot.entry;
    slotIndex = slot.index;
    fromCollection = collection;
    // The type, not the slot, is what the purchase sells and what back reopens the collection on.
    cardType = cardTypeFromString(entry.name);
    dzLocalization* texts = dzLocalization::getInstance();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dzMenuShop::kSheet);

    if (fromCollection) {
        if (engine::Sprite* backdrop = dzBoardParts::addBackdrop(this)) {
            const engine::Size& window = engine::Director::getInstance()->getWinSize();
            // The backdrop is stretched by twice the window's width and height, so it covers the
            // window behind the page.
            backdrop->setScale(window.width * 2.0f, window.height * 2.0f);
        }
    }
    board = dzBoardParts::addBoard(this, kBoardFrame);
    menu = dzMenu::create();
    // Only the board and the menu are required; a missing text or card leaves a gap.
    if (!board || !menu) {
        return false;
    }
    // The board starts 348 units up and `dropIn` brings it down to rest 18 units up.
    board->setPosition(kBoardStart);
    addText(board, dzBoardParts::kTitleFont, texts->getText("card_name_" + entry.name + "_tier_1"),
        engine::Vec2(238.0f, 252.0f), engine::Vec2(0.5f, 0.5f));
    card = dzMenuCard::create(slot.entry, false);
    if (card) {
        card->setPosition(90.0f, 145.0f);
        board->addChild(card);
    }
    addText(board, "fonts/TVL_eccentric_medium.fnt", texts->getText(entry.descriptionKey + "_short"),
        engine::Vec2(136.0f, 197.0f), engine::Vec2(0.0f, 0.5f));
    if (engine::Label* description = addText(board, kBodyFont, texts->getText(entry.descriptionKey),
            engine::Vec2(136.0f, 183.0f), engine::Vec2(0.0f, 1.0f), &kBodyColour)) {
        // The long description wraps at 250 units, below the short one.
        description->setMaxLineWidth(250);
    }
    addText(board, dzBoardParts::kButtonFont, texts->getText("cards_condition"), engine::Vec2(136.0f, 68.0f),
        engine::Vec2(0.0f, 0.5f));
    addText(board, kBodyFont, texts->getText(entry.conditionsKey), engine::Vec2(136.0f, 48.0f),
        engine::Vec2(0.0f, 0.5f), &kBodyColour);
    // From the collection the wallet stays null, so a purchase there skips the wallet update and
    // the jump.
    if (!fromCollection) {
        wallet = dzShopWallet::create(getTotalCurrency(), -1.5f);
        if (wallet) {
            wallet->setPosition(355.0f, 204.0f);
            board->addChild(wallet);
        }
    }

    dzBigButton* back = dzBigButton::create(texts->getText("button_back"));
    if (!back) {
        return false;
    }
    backButton = back;
    back->setPositionX(238.0f);
    back->setOnActivate([this](dzMenuItem*) { onBack(); });
    menu->swallowEvents = true;

    // Without a buy button (bought card or failed create) the page still shows, with back alone in
    // the menu.
    if (entry.state != dzCardCatalogueEntry::Bought) {
        const int balance = getTotalCurrency();
        buyButton = dzBuyButton::create(dzToString(entry.price));
        if (buyButton) {
            buyButton->setPosition(90.0f, 90.0f);
            // The balance is read once here. A price of 300 against a balance of 250 disables the
            // button, and so does a card needing 6 bought cards while 5 are bought.
            if (entry.price > balance || boughtCards() < entry.boughtCardsRequired) {
                buyButton->setDisabled(true);
            }
            buyButton->setOnActivate([this](dzMenuItem* item) { confirmPurchase(item); });
            // Buy sits at cell (0, 1) beside back at (0, 0); back is selected first and is the
            // back item.
            menu->addItem(buyButton, { { 0, 1 } });
        }
    }
    menu->addItem(back, { { 0, 0 } });
    menu->selectItem(back);
    menu->setBackItem(back);
    board->addChild(menu);

    dzBoardParts::dropIn(board, menu, kBoardRest, 0.0f);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
    return true;
}

void dzMenuShopDetails::onBack()
{
    // Without a controller back does nothing and the page stays.
    if (!controller) {
        return;
    }
    // The new shop reselects the same row position, and the collection opens on the same card
    // type.
    dzMenuScene* next = fromCollection ? static_cast<dzMenuScene*>(dzMenuCollection::create(cardType))
                                       : static_cast<dzMenuScene*>(dzMenuShop::create(slotIndex));
    if (next) {
        // Held until the call returns, as replacing this page on the controller can drop the other
        // references to it while this method still runs.
        const dzRetainScope keep(this);
        controller->replace(next);
    }
}

void dzMenuShopDetails::confirmPurchase(dzMenuItem* item)
{
    auto* button = static_cast<dzBuyButton*>(item);
    // Re-enabled by `enableMenuAfter` once the dialog answers, or at once below if no dialog can
    // be made.
    menu->enabled = false;
    dzLocalization* texts = dzLocalization::getInstance();
    // The price shown in the question is the buy button's own text (made from the entry's price);
    // with no label the `<NUMBER>` mark is replaced by nothing.
    const std::string price = button && button->label ? button->label->getString() : std::string();
    const std::string question = replaceFirst(texts->getText("pop_up_are_you_sure_buy"), "<NUMBER>", price);
    const std::string no = texts->getText("button_no");
    const std::string yes = texts->getText("button_yes");
    // "No" is passed first and "yes" second, matching the result handler's index 0 for no.
    dzDialog* dialog = dzDialog::create(question, no.c_str(), yes.c_str(), nullptr);
    if (!dialog) {
        menu->enabled = true;
        return;
    }
    dialog->resultCallback = [this](dzDialog* from, int index) { onPurchaseDialogResult(from, index); };
    addChild(dialog);
}

void dzMenuShopDetails::onPurchaseDialogResult(dzDialog* dialog, int index)
{
    // Declining leaves the selection where it was and gives the menu back after 0.35 s.
    if (index == 0) {
        enableMenuAfter(kRefusalSeconds, dialog, false);
        return;
    }
    // The catalogue is asked by type name; when it refuses, no balance, wallet or achievement
    // changes here.
    if (!dzCardCatalogue::getInstance()->buy(cardTypeName(cardType))) {
        engine::logMessage("card page: the catalogue refused to sell '%s' (balance %d)", cardTypeName(cardType),
            getTotalCurrency());
        if (buyButton) {
            buyButton->wobble();
        }
        dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kButtonLocked);
        enableMenuAfter(kRefusalSeconds, dialog, false);
        return;
    }
    if (wallet) {
        wallet->setNumber(getTotalCurrency());
    }
    // The count is taken after the purchase, so every threshold reached so far is passed on again,
    // not only one just crossed.
    unlockCollectionAchievements(boughtCards());
    if (card) {
        card->playUnlock(0.2f);
    }
    if (buyButton) {
        buyButton->fadeOutAfter(0.1f);
    }
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kCardBuy);
    if (wallet && wallet->icon) {
        if (engine::Animation* jump = dzAnimationRegistry::getInstance()->getAnimation("walletJumpy")) {
            wallet->icon->runAction(engine::Animate::create(jump));
        }
    }
    // After a purchase back is reselected, since the buy button fades out.
    enableMenuAfter(kPurchaseSeconds, dialog, true);
}

void dzMenuShopDetails::unlockCollectionAchievements(int bought)
{
    // Every pair is checked on its own; 14 bought cards unlock all three.
    for (const CollectionAchievement& step : kCollectionAchievements) {
        if (bought >= step.cards) {
            unlockAchievement(step.achievement);
        }
    }
}

void dzMenuShopDetails::enableMenuAfter(float seconds, dzDialog* dialog, bool selectBack)
{
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this, dialog, selectBack] {
        // The dialog has popped out by now; only its faded backdrop is left.
        if (dialog && dialog->getParent() == this) {
            dialog->removeFromParent();
        }
        // Selecting cell (0, 0) puts the selection on back.
        menu->enabled = true;
        if (selectBack) {
            menu->selectCell({ 0, 0 });
        }
    }),
        nullptr));
}
