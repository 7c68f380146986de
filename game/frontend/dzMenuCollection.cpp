/*
 * Shows the bought cards, eight to a page in columns of two, on a board that drops in, with arrows
 * that turn the pages and back that pops the screen. init takes the bought entries and, for a
 * preselected card, the page holding it. showPage rebuilds the card items and the back button's
 * cells for each page, and updateArrows follows every page change. A control listener added in
 * onEnter makes a selected arrow look pressed while held and fires it on release; onExit removes
 * it.
 */
#include "game/frontend/dzMenuCollection.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuShop.h"
#include "game/frontend/dzMenuShopDetails.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzWidgetLook.h"

#include <algorithm>

namespace {

constexpr const char* kBoardFrame = "TVL_menu_board_shop_2.png";
const engine::Vec2 kBoardStart(0.0f, 348.0f);
const engine::Vec2 kBoardRest(0.0f, 18.0f);
// Board-local x on which the cards, the title, the back button and the arrows are centred.
constexpr float kCentreX = 238.0f;
constexpr float kColumnSpacing = 80.0f;
constexpr float kBottomY = 72.0f;
constexpr float kRowSpacing = 92.0f;
// Halfway between the card rows: the bottom row is at 72, the top at 72 + 92 = 164, and their
// midpoint is 118.
constexpr float kArrowY = 118.0f;
// Card columns run from 1 to 4 on a full page, so column 5 lies to their right, as column 0 lies
// to their left.
constexpr int kArrowColumn = 5;
// Fixed priority for the control listener added in onEnter.
constexpr int kControlPriority = 2;
// More moves than a page has columns: previousPage's walk to the right end.
constexpr int kMaxMoves = 16;

} // namespace

dzCollectionItem* dzCollectionItem::create(dzCardCatalogueEntry* entry)
{
    auto* item = new dzCollectionItem();
    if (!item->init(entry)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

dzCollectionItem::~dzCollectionItem() = default;

// Fails on a null entry; a card type with no menu image shows the card back instead.
bool dzCollectionItem::init(dzCardCatalogueEntry* shown)
{
    if (!dzMenuItem::init() || !shown) {
        return false;
    }
    entry = shown;
    cardType = cardTypeFromName(shown->name.c_str());
    const char* image = cardMenuImage(cardType);
    dzWidgetFrames frames("dzCollectionItem");
    cardSprite = frames.createSprite(image ? image : "TVL_cards_back.png");
    boxSprite = frames.createSprite(kBoxFrame);
    if (!cardSprite || !boxSprite) {
        return false;
    }
    addChild(cardSprite);
    addChild(boxSprite);
    // The item takes the card image's size and centres the card in it; the box sits at a fixed
    // offset from the item's origin.
    const engine::Size size = cardSprite->getContentSize();
    setContentSize(size);
    cardSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    boxSprite->setPosition(32.5f, 35.5f);
    dzSetButtonSounds(this);
    return true;
}

// The box frame swaps only after the base class has handled the selection; unselect restores it
// the same way.
void dzCollectionItem::select()
{
    dzMenuItem::select();
    dzWidgetFrames("dzCollectionItem").show(boxSprite, kBoxSelectedFrame);
}

void dzCollectionItem::unselect()
{
    dzMenuItem::unselect();
    dzWidgetFrames("dzCollectionItem").show(boxSprite, kBoxFrame);
}

dzMenuCollection* dzMenuCollection::create()
{
    return create(kDzCardTypeNone);
}

dzMenuCollection* dzMenuCollection::create(kDzCardType card)
{
    auto* screen = new dzMenuCollection();
    if (!screen->init(card)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuCollection::~dzMenuCollection() = default;

// Rounds up: 7 cards need 4 columns, 1 card needs 1 column, and 0 cards need 0.
int dzMenuCollection::columnsFor(int count)
{
    return (count + 1) / 2;
}

// Even g goes on the top row and odd g below it, so cards fill column by column. For example, g 5
// of 8 cards lands in column 2, bottom row, x = 238 + 160 - 0.5 * 80 * 3 = 278, y 72, cell (3, 1).
// A full page puts its columns at x 118, 198, 278 and 358.
dzCollectionSlot dzMenuCollection::slotOf(int g, int count)
{
    const int column = g / 2;
    const bool top = g % 2 == 0;
    const float x = kCentreX + kColumnSpacing * static_cast<float>(column)
        - 0.5f * kColumnSpacing * static_cast<float>(columnsFor(count) - 1);
    return { engine::Vec2(x, kBottomY + (top ? kRowSpacing : 0.0f)), { column + 1, top ? 2 : 1 } };
}

bool dzMenuCollection::init(kDzCardType preselected)
{
    if (!dzMenuScene::init()) {
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dzMenuShop::kSheet);
    entries = dzCardCatalogue::getInstance()->getBoughtEntries("cards");
    preselectedCard = preselected;
    pageStart = 0;
    // Rounds the preselected card's index down to its page start (index 11 gives 8). A card that
    // is not bought leaves page 0, and showPage then selects no card.
    if (preselected != kDzCardTypeNone) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (cardTypeFromName(entries[k]->name.c_str()) == preselected) {
                pageStart = static_cast<int32_t>(k) / kPageSize * kPageSize;
                break;
            }
        }
    }

    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this, kBoardFrame);
    menu = dzMenu::create();
    if (!board || !menu) {
        return false;
    }
    board->setPosition(kBoardStart);
    // A title that cannot be made is left out; the screen still builds.
    if (engine::Label* title = dzBoardParts::createCaption(
            dzBoardParts::kTitleFont, dzLocalization::getInstance()->getText("cards_pool_title"))) {
        title->setPosition(kCentreX, 252.0f);
        board->addChild(title);
    }
    board->addChild(menu);

    backButton = dzBigButton::create(dzLocalization::getInstance()->getText("button_back"));
    leftArrow = dzArrowButton::create(0, false);
    rightArrow = dzArrowButton::create(1, false);
    if (!backButton || !leftArrow || !rightArrow) {
        return false;
    }
    backButton->setPositionX(kCentreX);
    backButton->setOnActivate([this](dzMenuItem* item) { onBack(item); });
    // Back starts on cell (0, 0) only; showPage moves it under the card columns.
    menu->addItem(backButton, { { 0, 0 } });
    menu->setBackItem(backButton);

    // The reach is 170, which puts the arrows at x 68 and 408, outside the 118 to 358 span of a
    // full page.
    const float arrowReach = 2.0f * kColumnSpacing + 10.0f;
    leftArrow->setPosition(kCentreX - arrowReach, kArrowY);
    leftArrow->setOnActivate([this](dzMenuItem* item) { previousPage(item); });
    // The arrow takes both rows of column 0, so moving left from either row of the first card
    // column reaches it.
    menu->addItem(leftArrow, { { 0, 1 }, { 0, 2 } });
    rightArrow->setPosition(kCentreX + arrowReach, kArrowY);
    rightArrow->setOnActivate([this](dzMenuItem* item) { nextPage(item); });
    menu->addItem(rightArrow, { { kArrowColumn, 1 }, { kArrowColumn, 2 } });

    // showPage comes first because updateArrows reads the pageStart that showPage stores.
    showPage(pageStart);
    updateArrows();
    dzBoardParts::dropIn(board, menu, kBoardRest, 0.0f);
    return true;
}

void dzMenuCollection::showPage(int first)
{
    // pageStart is stored before the range check; with no entries, or with first out of range, the
    // shown items stay.
    pageStart = first;
    const int count = static_cast<int>(entries.size());
    if (entries.empty() || first < 0 || first >= count) {
        return;
    }
    // Items are collected first and removed afterwards, so the loop never walks a child list it is
    // changing.
    std::vector<engine::Node*> old;
    for (engine::Node* child : menu->getChildren()) {
        if (dynamic_cast<dzCollectionItem*>(child)) {
            old.push_back(child);
        }
    }
    for (engine::Node* child : old) {
        menu->removeChild(child);
    }

    // The last page may be short: with 11 cards and first 8, end is 11, shown is 3 and there are 2
    // columns.
    const int end = std::min(first + kPageSize, count);
    const int shown = end - first;
    const int columns = columnsFor(shown);
    // Back is re-added under each card column of this page, so moving down from any column reaches
    // it. With 3 cards it takes cells (1, 0) and (2, 0).
    menu->removeItem(backButton);
    std::vector<dzMenuCellPosition> backCells;
    for (int c = 1; c <= columns; ++c) {
        backCells.push_back({ c, 0 });
    }
    menu->addCells(backButton, backCells);
    // Leaving the grid took the back role from the button.
    menu->setBackItem(backButton);

    for (int k = first; k < end; ++k) {
        dzCollectionItem* item = dzCollectionItem::create(entries[k]);
        // An item that cannot be made leaves its slot empty.
        if (!item) {
            continue;
        }
        const dzCollectionSlot slot = slotOf(k - first, shown);
        item->setPosition(slot.position);
        // The tag keeps the catalogue index, which onItemActivated passes on to the details page.
        item->setTag(k);
        item->setOnActivate([this](dzMenuItem* activated) { onItemActivated(activated); });
        menu->addItem(item, { slot.cell });
        // Without a preselection, the page's first card is selected. With one, only the matching
        // card is selected, and the preselection is then cleared so later pages select their first
        // card.
        if (preselectedCard == kDzCardTypeNone) {
            if (k == first) {
                menu->selectItem(item);
            }
        } else if (item->cardType == preselectedCard) {
            menu->selectItem(item);
            preselectedCard = kDzCardTypeNone;
        }
    }
}

void dzMenuCollection::updateArrows()
{
    // With 16 cards and pageStart 8, 8 + 8 >= 16 disables the right arrow.
    rightArrow->setDisabled(pageStart + kPageSize >= static_cast<int>(entries.size()));
    leftArrow->setDisabled(pageStart <= 0);
}

void dzMenuCollection::previousPage(dzMenuItem*)
{
    showPage(pageStart - kPageSize);
    // The selection walks right along the top row as far as the menu lets it.
    dzControlInput input;
    input.control = kDzControlMenuRight;
    input.pressed = true;
    engine::EventCustom event(kDzControlEventName);
    event.setUserData(&input);
    // The menu is forced on for the walk, and its previous state is restored afterwards.
    const bool wasEnabled = menu->enabled;
    menu->enabled = true;
    // The walk ends at the first move that leaves currentCell where it was; kMaxMoves bounds it.
    for (int i = 0; i < kMaxMoves; ++i) {
        const dzMenuCell* before = menu->currentCell;
        menu->handleControl(&event);
        if (menu->currentCell == before) {
            break;
        }
    }
    menu->enabled = wasEnabled;
    updateArrows();
}

void dzMenuCollection::nextPage(dzMenuItem*)
{
    showPage(pageStart + kPageSize);
    updateArrows();
}

void dzMenuCollection::onItemActivated(dzMenuItem* item)
{
    auto* cardItem = dynamic_cast<dzCollectionItem*>(item);
    // Non-card items, and a screen without a controller, do nothing.
    if (!cardItem || !controller) {
        return;
    }
    // The slot carries the catalogue index from the tag and the entry; its third field is null.
    const dzShopCardSlot slot { static_cast<int16_t>(cardItem->getTag()), cardItem->entry, nullptr };
    if (dzMenuScene* page = dzMenuShopDetails::create(slot, true)) {
        // This screen is held across the replace, so it is not released while its own handler is
        // still running.
        const dzRetainScope keep(this);
        controller->replace(page);
    }
}

void dzMenuCollection::onBack(dzMenuItem*)
{
    if (controller) {
        // The same hold is kept across the pop.
        const dzRetainScope keep(this);
        controller->pop();
    }
}

void dzMenuCollection::onControl(engine::EventCustom* event)
{
    const auto* input = static_cast<const dzControlInput*>(event->getUserData());
    // A missing payload, a disabled menu or no current cell ignores the control.
    if (!input || !menu->enabled || !menu->currentCell) {
        return;
    }
    dzArrowButton* arrow = nullptr;
    if (input->control == kDzControlMenuRight) {
        arrow = rightArrow;
    } else if (input->control == kDzControlMenuLeft) {
        arrow = leftArrow;
    }
    // Acts only when the current cell holds the arrow that matches the direction and that arrow is
    // enabled; the page turns on release, through activate.
    if (!arrow || menu->currentCell->item != arrow || arrow->isDisabled()) {
        return;
    }
    if (input->pressed) {
        arrow->select();
        arrow->setPressed(true);
    } else {
        arrow->setPressed(false);
        arrow->activate();
    }
}

void dzMenuCollection::onEnter()
{
    dzMenuScene::onEnter();
    // Fixed-priority listener on the director's dispatcher, separate from the menu's own handling.
    _controlListener = engine::EventListenerCustom::create(
        kDzControlEventName, [this](engine::EventCustom* event) { onControl(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _controlListener, kControlPriority);
}

void dzMenuCollection::onExit()
{
    dzMenuScene::onExit();
    // Removed and cleared, so entering again adds a fresh listener.
    if (_controlListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_controlListener);
        _controlListener = nullptr;
    }
}
