/*
 * Tests the card details page that opens from the shop row or from the collection, on top of the
 * ShopTest fixture, which sets owned cards, the coin total and catalogue states. The fixture's
 * open builds a shop slot for a named entry, pushes the page and lets it settle. pressBuy confirms
 * the buy button and returns the newest dialog, and answer then activates a dialog button by
 * column, so a purchase runs open, then pressBuy, then answer. The tests cover buying at the exact
 * price, refusing, a catalogue refusal after the coins are gone, the collection achievement tiers,
 * bought and locked cards, and the entry from the collection.
 */
#include "game/frontend/dzMenuShopDetails.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuCollection.h"
#include "game/frontend/dzMenuShop.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzDialog.h"
#include "tests/game/frontend/ShopTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// Audio event names that played() looks for among the sounds the fixture recorded.
constexpr const char* kCardBuy = "event:/Interface/cardBuy";
constexpr const char* kLocked = "event:/Interface/buttonLocked";

class dzMenuShopDetailsTest : public tvtest::ShopTest {
protected:
    // The slot index is the entry's position in entries(), matched by pointer, so the page sees
    // the index the shop row would give it. frame and settle run after the push so the page's
    // opening animation is over before a test presses anything.
    dzMenuShopDetails* open(const std::string& name, bool fromCollection = false)
    {
        std::vector<dzCardCatalogueEntry*> all = entries();
        const auto at = std::find(all.begin(), all.end(), entry(name));
        const dzShopCardSlot slot { static_cast<int16_t>(at - all.begin()), entry(name), nullptr };
        page = dzMenuShopDetails::create(slot, fromCollection);
        EXPECT_NE(page, nullptr);
        controller.push(page);
        frame();
        settle();
        return page;
    }
    // Presses buy and returns the question that opens.
    dzDialog* pressBuy()
    {
        page->menu->selectItem(page->buyButton);
        tap(kDzControlConfirm);
        // Returns null when no dialog opened, as for a disabled buy button; otherwise it returns
        // the last dialog in child order.
        std::vector<dzDialog*> dialogs = tvtest::childrenOf<dzDialog>(page);
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // Chooses the dialog's button in `column` (0 no, 1 yes) as a click would.
    static void answer(dzDialog* dialog, int column)
    {
        // Takes the first cell in the matching column; if no cell matches, nothing is activated.
        for (const auto& cell : dialog->menu->cells) {
            if (cell->column == column) {
                dialog->onButtonActivated(cell->item);
                return;
            }
        }
    }
    bool played(const char* sound) const
    {
        const std::vector<std::string> sounds = audio.played();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
    // Checks currentCell first, since a menu may have no current cell.
    bool backSelected() const { return page->menu->currentCell && page->menu->currentCell->item == page->backButton; }

    dzMenuShopDetails* page = nullptr;
};

TEST_F(dzMenuShopDetailsTest, BuyingWithExactlyThePriceLeavesZeroAndUnlocksTheCard)
{
    own(0);
    setTotalCurrency(entry("greed")->price);
    open("greed");
    ASSERT_NE(page->buyButton, nullptr);
    // The page opens with back selected, not buy, so pressBuy has to move the selection itself.
    EXPECT_TRUE(backSelected());
    dzDialog* dialog = pressBuy();
    ASSERT_NE(dialog, nullptr);
    // The page's menu stays disabled while the question is open.
    EXPECT_FALSE(page->menu->enabled);
    EXPECT_NE(dialog->text->getString().find(page->buyButton->label->getString()), std::string::npos)
        << "the question shows the price as the button does";

    answer(dialog, 1);
    EXPECT_EQ(getTotalCurrency(), 0);
    EXPECT_EQ(entry("greed")->state, dzCardCatalogueEntry::Bought);
    // The wallet text carries a leading space, so a zero balance shows as " 0".
    EXPECT_EQ(page->wallet->text, " 0");
    EXPECT_TRUE(page->buyButton->isDisabled()) << "fading out";
    EXPECT_TRUE(played(kCardBuy));
    // The menu stays disabled after the purchase until the buy button has faded; 32 frames is
    // enough for it to come back with back selected.
    EXPECT_FALSE(page->menu->enabled);
    frames(32);
    EXPECT_TRUE(page->menu->enabled);
    EXPECT_TRUE(backSelected());
    EXPECT_TRUE(tvtest::childrenOf<dzDialog>(page).empty()) << "the finished dialog is removed";
}

TEST_F(dzMenuShopDetailsTest, RefusingInTheDialogChangesNothingAndGivesTheMenuBack)
{
    own(0);
    setTotalCurrency(5000);
    open("clouds");
    // Refusing leaves the menu disabled for at least 15 frames and gives it back within 23.
    answer(pressBuy(), 0);
    frames(15);
    EXPECT_FALSE(page->menu->enabled);
    frames(8);
    EXPECT_TRUE(page->menu->enabled);
    EXPECT_EQ(getTotalCurrency(), 5000);
    EXPECT_EQ(entry("clouds")->state, dzCardCatalogueEntry::Available);
    EXPECT_FALSE(played(kCardBuy));
}

TEST_F(dzMenuShopDetailsTest, APurchaseTheCatalogueRefusesLeavesAUsableMenuAndShowsTheRefusal)
{
    own(0);
    setTotalCurrency(entry("magnet")->price);
    open("magnet");
    const std::string shown = page->wallet->text;
    dzDialog* dialog = pressBuy();
    ASSERT_NE(dialog, nullptr);
    // The coins are gone by the time the answer comes: the catalogue says no.
    setTotalCurrency(0);
    // Created just before the answer, so only the refusal's log line is counted.
    tvtest::LogCapture log;
    answer(dialog, 1);
    EXPECT_EQ(log.count("refused"), 1);
    EXPECT_EQ(entry("magnet")->state, dzCardCatalogueEntry::Available);
    EXPECT_EQ(page->wallet->text, shown) << "the wallet is left as shown";
    EXPECT_TRUE(played(kLocked));
    EXPECT_FALSE(played(kCardBuy));
    // Two frames in, the refused button is mid-wobble, so its rotation is not zero.
    frames(2);
    EXPECT_NE(page->buyButton->getRotation(), 0.0f) << "the buy button wobbles";
    EXPECT_FALSE(page->buyButton->isDisabled());
    frames(25);
    ASSERT_TRUE(page->menu->enabled);
    tap(kDzControlBack);
    EXPECT_NE(dynamic_cast<dzMenuShop*>(controller.top()), nullptr) << "back still answers";
}

TEST_F(dzMenuShopDetailsTest, CollectionAchievementsUnlockAtSixTenAndFourteenCards)
{
    struct Case {
        int ownedBefore;
        bool six;
        bool ten;
        bool fourteen;
    };
    // In order: each purchase after the sixth tests the earlier ones again.
    const Case cases[] = {
        { 4, false, false, false },
        { 5, true, false, false },
        { 6, true, false, false },
        { 9, true, true, false },
        { 11, true, true, false },
        { 13, true, true, true },
    };
    // Enough coins for every purchase in the table.
    setTotalCurrency(100000);
    for (const Case& c : cases) {
        own(c.ownedBefore);
        controller.clear();
        // With own(n), the entry at index n is the next unowned card, so each purchase raises the
        // owned count to n + 1: 5 becomes 6 and reaches the first tier, 9 becomes 10 and 13
        // becomes 14.
        open(entries()[c.ownedBefore]->name);
        // Calls the dialog result handler directly, with no dialog and the yes column, to skip the
        // buy button and the animation frames.
        page->onPurchaseDialogResult(nullptr, 1);
        EXPECT_EQ(entries()[c.ownedBefore]->state, dzCardCatalogueEntry::Bought) << c.ownedBefore;
        EXPECT_EQ(achieved("cards_collected_tier_1_6"), c.six) << c.ownedBefore;
        EXPECT_EQ(achieved("cards_collected_tier_1_10"), c.ten) << c.ownedBefore;
        EXPECT_EQ(achieved("cards_collected_tier_1_14"), c.fourteen) << c.ownedBefore;
    }
}

TEST_F(dzMenuShopDetailsTest, ABoughtCardHasOnlyBackAndAShortOrLockedOneADisabledBuyButton)
{
    // One card owned and the rest locked; barrels is then made available, so it gets a buy button
    // while clouds, already bought, gets none.
    own(1, dzCardCatalogueEntry::Locked);
    entry("barrels")->state = dzCardCatalogueEntry::Available;
    setTotalCurrency(100000);
    open("clouds");
    EXPECT_EQ(page->buyButton, nullptr);
    // A bought card's menu holds back as its only cell.
    EXPECT_EQ(page->menu->cells.size(), 1u);
    EXPECT_TRUE(backSelected());

    controller.clear();
    open("barrels");
    ASSERT_NE(page->buyButton, nullptr);
    const Color3B dark = page->buyButton->label->getColor();
    EXPECT_TRUE(dark.r == 81 && dark.g == 78 && dark.b == 59) << "two cards are required";
    page->menu->selectItem(page->buyButton);
    tap(kDzControlConfirm);
    // Confirming a disabled buy button opens no question.
    EXPECT_TRUE(tvtest::childrenOf<dzDialog>(page).empty()) << "no question for a disabled buy button";
}

TEST_F(dzMenuShopDetailsTest, FromTheCollectionADarkBackdropNoWalletAndBackToTheSameCard)
{
    own(10);
    open("wings", true);
    // Opened from the collection, the page shows no wallet.
    EXPECT_EQ(page->wallet, nullptr);
    std::vector<Sprite*> sprites = tvtest::childrenOf<Sprite>(page);
    ASSERT_GE(sprites.size(), 2u);
    const Color3B black = sprites.front()->getColor();
    EXPECT_TRUE(black.r == 0 && black.g == 0 && black.b == 0);
    // The first sprite is the black backdrop, scaled at least twice 960 across.
    EXPECT_GE(sprites.front()->getScaleX(), 2.0f * 960.0f);

    // Back returns to the collection page that holds wings, starting at 8, with wings selected.
    tap(kDzControlBack);
    auto* collection = dynamic_cast<dzMenuCollection*>(controller.top());
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->pageStart, 8);
    ASSERT_NE(collection->menu->currentCell, nullptr);
    auto* item = dynamic_cast<dzCollectionItem*>(collection->menu->currentCell->item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->cardType, kDzCardTypeWings);
}

} // namespace
