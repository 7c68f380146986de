#pragma once

#include "engine/foundation/Types.h"
#include "game/app/data/dzCardType.h"
#include "game/ui/dzMenuItem.h"

#include <string>

namespace engine {
class Sprite;
}
struct dzCardCatalogueEntry;

// What the shop writes on an available card: the coin price, or the number of
// cards still to buy with the small card icon.
struct dzCardPriceTag {
    const char* iconFrame = nullptr;
    int number = 0;
    engine::Color3B colour;
};

// One power-up card as the shop row and the card page draw it: the card's
// menu image (the card back while locked), a black shadow under it and an
// overlay telling its state: a dark shade with its price tag (shop), the
// closed padlock (card page) or the glowing open padlock (bought). Built once
// for an entry and not updated later; the entry is not kept.
//
// A dzMenuItem by descent only: it is never put in a menu, and select and
// unselect only move the shadow and, on a card of the shop's row, show or hide
// the selection frame around it (no flag, sound or callback). Main thread only.
class dzMenuCard : public dzMenuItem {
public:
    static constexpr const char* kBackFrame = "TVL_cards_back.png";
    static constexpr const char* kLockClosedFrame = "TVL_card_lock_open_01.png";
    static constexpr const char* kLockOpenFrame = "TVL_card_lock_open_21.png";
    static constexpr const char* kCoinIcon = "TVL_menu_coin_icon_small.png";
    static constexpr const char* kCardIcon = "TVL_menu_card_icon_small.png";
    // The frame around the selected card of the shop's row, as wide as the card.
    static constexpr const char* kSelectionFrame = "TVL_menu_collection_card_box_selected.png";
    static constexpr uint8_t kShadeOpacity = 112;
    static constexpr float kBoughtGlowPause = 6.5f;
    static constexpr float kUnlockedGlowPause = 8.0f;

    // Autoreleased; null when the item cannot be set up. The shop passes
    // showPrice true, the card page false.
    static dzMenuCard* create(dzCardCatalogueEntry* entry, bool showPrice);
    ~dzMenuCard() override;

    using dzMenuItem::init;
    bool init(dzCardCatalogueEntry* entry, bool showPrice);

    // The shadow moves further out (selected) or back (unselected), each
    // from where it stands; the selection frame shows while selected.
    void select() override;
    void unselect() override;

    // After `delay`: the padlock opens, the card pops 1.8 s later and then
    // glows every 8.0 s.
    void playUnlock(float delay);
    void playLockOpen();
    void startGlow();

    // A counter of the icon and the number in the colour on the overlay.
    void addPriceTag(const std::string& iconFrame, int number, const engine::Color3B& colour);

    // The shop's tag: cards still to buy in red while fewer than `required`
    // are bought, else the price, white when the balance covers it, red when not.
    static dzCardPriceTag priceTagFor(int price, int required, int bought, int balance);

    kDzCardType cardType = kDzCardTypeNone;
    engine::Sprite* face = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* overlay = nullptr;
    // Over the face and the overlay; hidden until selected. Null on a card
    // built without its price (the card page), which is never selected.
    engine::Sprite* selectionFrame = nullptr;

protected:
    dzMenuCard() = default;

private:
    void moveShadow(float offset);
    void glowEvery(float pause);
};
