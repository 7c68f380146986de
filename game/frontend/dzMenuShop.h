#pragma once

#include "game/ui/dzMenuScene.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class ClippingNode;
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class Label;
class LayerColor;
class Sprite;
} // namespace engine
class dzBigButton;
class dzHUDCounter;
class dzMenu;
class dzMenuCard;
class dzSmallButton;
struct dzCardCatalogueEntry;

// One card of the shop row as the shop and the collection hand it to the
// card page: its row position, the catalogue's entry (not owned) and the
// row's card (owned by the scene graph; null from the collection).
struct dzShopCardSlot {
    int16_t index = 0;
    dzCardCatalogueEntry* entry = nullptr;
    dzMenuCard* card = nullptr;
};

// Set by the hub before it opens the shop; the shop's back button calls it
// after popping the shop, and the hub empties it when it runs.
extern std::function<void()> shopClosedCallback;
// The node the open shop's listeners hang on; replaced at every enter.
extern engine::Node* shopListenerAnchor;

// A text of the card row and the line striking it through, if any; both
// owned by the row.
struct dzShopRowText {
    engine::Label* label = nullptr;
    engine::Sprite* strike = nullptr;
};

// Whether a tier is open (its first card is no longer locked), has enough
// bought cards, and so is unlocked.
struct dzShopTierFlags {
    bool open = false;
    bool enoughBought = false;
    bool unlocked = false;
};

// The card shop over the hub: every card of the catalogue in one row of three
// tiers, scrolled under a mask, with the wallet, an info button that opens the
// selected card's page (replacing the shop) and a back button that pops the
// shop. Left and right (while the info button is selected) and a click move
// the selection; a click on the selected card opens its page. It reads the
// catalogue and the balance (once) and writes nothing. Main thread only.
class dzMenuShop : public dzMenuScene {
public:
    static constexpr int kTierTwoStart = 6;
    static constexpr int kTierThreeStart = 11;
    static constexpr float kTierGap = 20.0f;
    static constexpr float kCardY = 45.0f;
    static constexpr float kRowStartX = -215.0f;
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_card_shuffle.plist";
    static constexpr const char* kMaskImage = "spritesheets/menu/TVL_menu_board_pool_mask.png";

    // Autoreleased; null when the screen cannot be set up. `selectedIndex` is
    // the row position selected first.
    static dzMenuShop* create(const int& selectedIndex);
    ~dzMenuShop() override;

    using dzMenuScene::init;
    bool init(int selectedIndex);
    // Hangs the control and mouse listeners on a new front-most anchor node.
    void onEnter() override;
    void onExit() override;

    // Raises the card, lowers the old one, scrolls the row to it and disables
    // info on a locked card; nothing for the selected index.
    void selectCard(int index);
    void selectNextCard();
    void handleControl(engine::EventCustom* event);
    void onMouseDown(engine::Event* event);
    void layoutTiers();

    // The x of a card at rest in row space: 70 apart, 20 more after each tier boundary.
    static float cardX(int rowPosition);
    // The tier (1 to 3) of a row position.
    static int tierOf(int rowPosition);
    // The flags of a tier from the state of its first card and the bought count.
    static dzShopTierFlags tierFlags(int firstCardState, int bought, int tier);
    // The row's x that centres the card at `cardX` in the mask.
    static float scrollXFor(float cardX);

    engine::EventListenerMouse* mouseListener = nullptr;
    engine::EventListenerCustom* controlListener = nullptr;
    engine::Sprite* board = nullptr;
    engine::ClippingNode* mask = nullptr;
    engine::LayerColor* cardRow = nullptr;
    std::vector<dzShopCardSlot> slots;
    dzSmallButton* infoButton = nullptr;
    dzBigButton* backButton = nullptr;
    dzMenu* menu = nullptr;
    dzHUDCounter* wallet = nullptr;
    int32_t currentIndex = -1;
    // The info text and the tiers' lines, in the order they were added.
    std::vector<dzShopRowText> rowTexts;

protected:
    dzMenuShop() = default;

private:
    void onInfo();
    void onBack();
    // The title and status or condition lines of a tier above its first card;
    // each condition line a line of the font below the one before.
    void addTierLines(int tier, float x, const dzShopTierFlags& flags);
    void addSeparator(float x);
    void addRowText(engine::Label* label, engine::Sprite* strike = nullptr);
    // Shows each text of the row (the info text, tier titles, status and
    // condition lines with their strikes) while the row at `rowX` holds it
    // whole in the mask and hides it while the mask would cut it; at once or
    // over a scroll, so no text is ever seen cut.
    void fadeRowTexts(float rowX, bool immediate);
};
