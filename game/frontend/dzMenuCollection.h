#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/app/data/dzCardType.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuItem.h"
#include "game/ui/dzMenuScene.h"

#include <cstdint>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
} // namespace engine
class dzArrowButton;
class dzBigButton;
struct dzCardCatalogueEntry;

// One bought card in the collection: its menu image under a frame box that
// lights up while the item is selected. The entry is not owned.
class dzCollectionItem : public dzMenuItem {
public:
    static constexpr const char* kBoxFrame = "TVL_menu_collection_card_box.png";
    static constexpr const char* kBoxSelectedFrame = "TVL_menu_collection_card_box_selected.png";

    // Autoreleased; null when the item cannot be set up.
    static dzCollectionItem* create(dzCardCatalogueEntry* entry);
    ~dzCollectionItem() override;

    using dzMenuItem::init;
    bool init(dzCardCatalogueEntry* entry);
    void select() override;
    void unselect() override;

    engine::Sprite* cardSprite = nullptr;
    engine::Sprite* boxSprite = nullptr;
    kDzCardType cardType = kDzCardTypeNone;
    dzCardCatalogueEntry* entry = nullptr;

protected:
    dzCollectionItem() = default;
};

// Where the g-th card of a page of n cards stands (board space) and which
// menu cell it takes: columns of two, top first, centred on x 238.
struct dzCollectionSlot {
    engine::Vec2 position;
    dzMenuCellPosition cell;
};

// The pool of bought cards over a paused round: pages of eight in two rows,
// arrows to turn the pages, back to the pause board, and a card's page (in
// place of the collection) on activating a card. Main thread only.
class dzMenuCollection : public dzMenuScene {
public:
    static constexpr int kPageSize = 8;

    // Autoreleased; null when the screen cannot be set up. With a card: opened
    // on that card's page with the card selected.
    static dzMenuCollection* create();
    static dzMenuCollection* create(kDzCardType card);
    ~dzMenuCollection() override;

    using dzMenuScene::init;
    bool init(kDzCardType preselected);
    void onEnter() override;
    void onExit() override;

    // Shows the cards from index `first` on and selects one.
    void showPage(int first);
    // The right arrow is disabled on the last page, the left one on the first.
    void updateArrows();
    void previousPage(dzMenuItem* item);
    void nextPage(dzMenuItem* item);
    void onItemActivated(dzMenuItem* item);
    void onBack(dzMenuItem* item);
    void onControl(engine::EventCustom* event);

    // The card columns of a page of `count` cards.
    static int columnsFor(int count);
    // The place of the card `g` (0 to count - 1) of a page of `count` cards.
    static dzCollectionSlot slotOf(int g, int count);

    int32_t pageStart = 0;
    kDzCardType preselectedCard = kDzCardTypeNone;
    std::vector<dzCardCatalogueEntry*> entries;
    engine::Sprite* board = nullptr;
    dzMenu* menu = nullptr;
    dzArrowButton* leftArrow = nullptr;
    dzArrowButton* rightArrow = nullptr;
    dzBigButton* backButton = nullptr;

protected:
    dzMenuCollection() = default;

private:
    engine::EventListenerCustom* _controlListener = nullptr;
};
