/*
 * Drives the card collection menu through the ShopTest fixture. own gives the player a number of
 * cards, open creates the collection with an optional preselected card and pushes it, and taps
 * then move through pages of up to eight cards. The helpers read state back from the menu: the
 * card items now built, the current cell's item, and the columns where the back button has cells.
 * A page turn rebuilds the items, so tests fetch them again after one.
 */
#include "game/frontend/dzMenuCollection.h"

#include "game/frontend/dzMenuShopDetails.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "tests/game/frontend/ShopTest.h"
#include "tests/support/NodeSearch.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class dzMenuCollectionTest : public tvtest::ShopTest {
protected:
    // kDzCardTypeNone preselects nothing. A failing ASSERT here returns only from this helper, not
    // from the calling test.
    void open(kDzCardType card = kDzCardTypeNone)
    {
        collection = dzMenuCollection::create(card);
        ASSERT_NE(collection, nullptr);
        controller.push(collection);
        frame();
    }
    std::vector<dzCollectionItem*> items() const { return tvtest::childrenOf<dzCollectionItem>(collection->menu); }
    dzMenuItem* current() const
    {
        return collection->menu->currentCell ? collection->menu->currentCell->item : nullptr;
    }
    // The back button has one cell per card column: four for a full page, one for a lone card.
    std::vector<int> backColumns() const
    {
        std::vector<int> columns;
        for (const auto& cell : collection->menu->cells) {
            if (cell->item == collection->backButton) {
                columns.push_back(cell->column);
            }
        }
        return columns;
    }

    dzMenuCollection* collection = nullptr;
};

TEST_F(dzMenuCollectionTest, NineCardsFillAPageOfFourColumnsAndASecondWithTheNinthAlone)
{
    own(9);
    open();
    std::vector<dzCollectionItem*> page = items();
    // Nine cards leave eight on the first page, in four columns from x 118 to 358, with the first
    // card selected and only the right arrow active.
    ASSERT_EQ(page.size(), 8u);
    EXPECT_FLOAT_EQ(page.front()->getPositionX(), 118.0f);
    EXPECT_FLOAT_EQ(page.back()->getPositionX(), 358.0f);
    EXPECT_EQ(current(), page.front());
    EXPECT_FALSE(collection->rightArrow->disabled);
    EXPECT_TRUE(collection->leftArrow->disabled);
    EXPECT_EQ(backColumns(), (std::vector<int> { 1, 2, 3, 4 }));

    // Controls do nothing while the board drops in.
    tap(kDzControlMenuRight);
    EXPECT_EQ(current(), page.front());
    settle();

    // From the last column, one press and release of right selects the arrow and turns the page.
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    // Cards fill each column from the top, so three rights from the first card reach page[6], the
    // top of column four.
    EXPECT_EQ(current(), page[6]);
    // The fourth right turns the page: the ninth card stands alone at x 238, y 164, selected, with
    // only the left arrow active.
    tap(kDzControlMenuRight);
    page = items();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(collection->pageStart, 8);
    EXPECT_FLOAT_EQ(page.front()->getPositionX(), 238.0f);
    EXPECT_FLOAT_EQ(page.front()->getPositionY(), 164.0f);
    EXPECT_EQ(current(), page.front());
    EXPECT_TRUE(collection->rightArrow->disabled);
    EXPECT_FALSE(collection->leftArrow->disabled);
    EXPECT_EQ(backColumns(), (std::vector<int> { 1 }));

    // Right on the last page is skipped; left walks back a page.
    tap(kDzControlMenuRight);
    EXPECT_EQ(collection->pageStart, 8);
    tap(kDzControlMenuLeft);
    tap(kDzControlMenuLeft);
    EXPECT_EQ(collection->pageStart, 0);
    EXPECT_EQ(items().size(), 8u);
}

TEST_F(dzMenuCollectionTest, APreselectedCardOpensItsPageWithItSelected)
{
    own(10);
    // With ten cards owned, the wings card lies on the second page and opens selected; the
    // preselection is then cleared.
    open(kDzCardTypeWings);
    EXPECT_EQ(collection->pageStart, 8);
    auto* item = dynamic_cast<dzCollectionItem*>(current());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->cardType, kDzCardTypeWings);
    EXPECT_EQ(collection->preselectedCard, kDzCardTypeNone);

    // A card that is not owned: the first page, back stays current.
    controller.clear();
    open(kDzCardTypeShield);
    EXPECT_EQ(collection->pageStart, 0);
    EXPECT_EQ(current(), collection->backButton);
}

TEST_F(dzMenuCollectionTest, WithoutCardsOnlyTheTitleBackAndDisabledArrows)
{
    // With no cards, back is the only thing to select, so right changes nothing even after
    // settling.
    own(0);
    open();
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(collection->leftArrow->disabled);
    EXPECT_TRUE(collection->rightArrow->disabled);
    EXPECT_EQ(current(), collection->backButton);
    settle();
    tap(kDzControlMenuRight);
    EXPECT_EQ(current(), collection->backButton);
}

TEST_F(dzMenuCollectionTest, ACardOpensItsPageInPlaceAndBackPopsTheCollection)
{
    own(3);
    open();
    settle();
    // Down from the first card selects the bottom card of column one, slot index 1.
    tap(kDzControlMenuDown);
    tap(kDzControlConfirm);
    auto* page = dynamic_cast<dzMenuShopDetails*>(controller.top());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->fromCollection);
    EXPECT_EQ(page->slotIndex, 1) << "the bottom card of the first column";
    // The details page takes the collection's place on the controller rather than stacking on it,
    // so the count stays 1.
    EXPECT_EQ(controller.count(), 1u);

    settle();
    // Back from details puts a new collection on top with the card tagged 1 selected again; a
    // second back empties the controller.
    tap(kDzControlBack);
    collection = dynamic_cast<dzMenuCollection*>(controller.top());
    ASSERT_NE(collection, nullptr);
    auto* item = dynamic_cast<dzCollectionItem*>(current());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTag(), 1);
    frame();
    settle();
    tap(kDzControlBack);
    EXPECT_EQ(controller.count(), 0u);
}

} // namespace
