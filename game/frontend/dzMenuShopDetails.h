#pragma once

#include "game/app/data/dzCardType.h"
#include "game/frontend/dzMenuShop.h"
#include "game/ui/dzMenuScene.h"

#include <cstdint>

namespace engine {
class Sprite;
}
class dzBuyButton;
class dzDialog;
class dzHUDCounter;
class dzMenu;
class dzMenuCard;
class dzMenuItem;

// The page of one card: its name, descriptions, conditions and picture, the
// wallet (not from the collection) and, while the card is not bought, a buy
// button that asks in a dialog and buys through the card catalogue. It takes
// the place of the shop or the collection on their controller, and back
// replaces it with a new shop or collection on the same card.
//
// A purchase refused by the catalogue changes nothing: it is logged, the buy
// button wobbles with the locked sound and the menu answers again.
// Main thread only.
class dzMenuShopDetails : public dzMenuScene {
public:
    static constexpr float kRefusalSeconds = 0.35f;
    static constexpr float kPurchaseSeconds = 0.5f;

    // Autoreleased; null when the screen cannot be set up. The slot's card is
    // not used: the page builds its own.
    static dzMenuShopDetails* create(const dzShopCardSlot& slot, bool fromCollection);
    ~dzMenuShopDetails() override;

    using dzMenuScene::init;
    bool init(const dzShopCardSlot& slot, bool fromCollection);

    // The buy button's activation: disables the menu and asks.
    void confirmPurchase(dzMenuItem* buyButton);
    // 0 is no; any other index buys.
    void onPurchaseDialogResult(dzDialog* dialog, int index);

    // Unlocks the collection achievements (6, 10 and 14 cards) the bought count reaches.
    static void unlockCollectionAchievements(int bought);

    engine::Sprite* board = nullptr;
    int32_t slotIndex = 0;
    dzMenu* menu = nullptr;
    dzHUDCounter* wallet = nullptr;
    dzMenuCard* card = nullptr;
    dzBuyButton* buyButton = nullptr;
    dzMenuItem* backButton = nullptr;
    kDzCardType cardType = kDzCardTypeNone;
    bool fromCollection = false;

protected:
    dzMenuShopDetails() = default;

private:
    void onBack();
    void buy();
    // The menu answers again after `seconds`, the finished dialog removed.
    void enableMenuAfter(float seconds, dzDialog* dialog, bool selectBack);
};
