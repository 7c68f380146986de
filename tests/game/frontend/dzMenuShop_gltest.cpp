/*
 * Tests the shop row screen: fourteen cards placed in cardRow, an info and a back button, tier
 * condition lines with strike bars, and each card's selection frame. The fixture opens the shop at
 * a given card and runs one frame; tests then settle or run frames themselves. labelsWithText
 * counts labels under cardRow with a given text, strikesOfTier finds the struck condition lines
 * lined up with a tier's first card and checks each bar's placement, framedCards lists the cards
 * whose frame is fully shown, and click sends a mouse press to a card's centre. Selection moves by
 * tapping the controls or by clicking, and the tests check the shared current index and frame
 * after each.
 */
#include "game/frontend/dzMenuShop.h"

#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuShopDetails.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/game/frontend/ShopTest.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;

class dzMenuShopTest : public tvtest::ShopTest {
protected:
    dzMenuShop* open(int index)
    {
        // Only one frame runs after the push, so positions are still animating until a test
        // settles or runs more frames.
        shop = dzMenuShop::create(index);
        EXPECT_NE(shop, nullptr);
        controller.push(shop);
        frame();
        return shop;
    }
    int labelsWithText(const std::string& text) const
    {
        int found = 0;
        for (Label* label : tvtest::childrenOf<Label>(shop->cardRow)) {
            found += label->getString() == text ? 1 : 0;
        }
        return found;
    }
    // The strike-through bars over the condition lines of the tier starting at `first`.
    int strikesOfTier(int first) const
    {
        const dzMenuCard* card = shop->slots[first].card;
        // The left edge of the tier's first card, assuming a centred anchor; condition labels are
        // matched to it by exact x.
        const float x = card->getPositionX() - card->getContentSize().width / 2;
        int found = 0;
        for (const dzShopRowText& text : shop->rowTexts) {
            // Skips labels of other tiers and lines that carry no strike.
            if (text.label->getPositionX() != x || !text.strike) {
                continue;
            }
            EXPECT_EQ(text.strike->getParent(), shop->cardRow);
            EXPECT_TRUE(
                tvtest::same(text.strike->getPosition(), text.label->getPosition() + Vec2(0.0f, -1.5f)));
            // The bar's x scale equals the label's width, so the bar spans the struck text.
            EXPECT_FLOAT_EQ(text.strike->getScaleX(), text.label->getContentSize().width);
            ++found;
        }
        return found;
    }
    // The cards of the row that show their selection frame.
    std::vector<int> framedCards() const
    {
        std::vector<int> framed;
        for (const dzShopCardSlot& slot : shop->slots) {
            const Sprite* box = slot.card->selectionFrame;
            // A frame that is fading in or out (opacity below 255) does not count as shown.
            if (box && box->isVisible() && box->getDisplayedOpacity() == 255) {
                framed.push_back(slot.index);
            }
        }
        return framed;
    }
    bool click(const dzMenuCard* card)
    {
        const Size& size = card->getContentSize();
        // Returns what sendMouse reports for the press; the tests expect true, meaning the shop
        // took the press.
        return tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_DOWN,
            card->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }

    dzMenuShop* shop = nullptr;
};

TEST_F(dzMenuShopTest, OpensOnTheGivenCardWithTheRowScrolledToItAndTheBalanceReadOnce)
{
    own(0);
    setTotalCurrency(1234);
    open(7);
    ASSERT_EQ(shop->slots.size(), 14u);
    for (const dzShopCardSlot& slot : shop->slots) {
        EXPECT_FLOAT_EQ(slot.card->getPositionX(), dzMenuShop::cardX(slot.index)) << slot.index;
        EXPECT_EQ(slot.card->getParent(), shop->cardRow);
    }
    EXPECT_EQ(shop->currentIndex, 7);
    EXPECT_TRUE(shop->infoButton->isSelected());
    // The balance is read only when the shop opens: changing it afterwards leaves the wallet at "
    // 1.234".
    setTotalCurrency(99);
    frames(30);
    // After 30 frames the row has scrolled so that card 7 sits at the row's origin.
    EXPECT_FLOAT_EQ(shop->cardRow->getPositionX(), -dzMenuShop::cardX(7));
    EXPECT_FLOAT_EQ(shop->slots[7].card->getPositionY(), 40.0f) << "raised, then settled at 40";
    EXPECT_FLOAT_EQ(shop->slots[6].card->getPositionY(), dzMenuShop::kCardY);
    EXPECT_EQ(shop->wallet->text, " 1.234");

    controller.clear();
    open(0);
    frames(30);
    // Opening on card 0 also centres it, with no clamp at the start of the row.
    EXPECT_FLOAT_EQ(shop->cardRow->getPositionX(), -dzMenuShop::cardX(0)) << "the first card centred";
}

TEST_F(dzMenuShopTest, LeftAndRightMoveAlongTheRowOnlyWhileInfoIsSelectedAndStopAtTheEnds)
{
    // Every card locked except clouds, so moving right onto greed disables info.
    own(0, dzCardCatalogueEntry::Locked);
    entry("clouds")->state = dzCardCatalogueEntry::Available;
    open(0);
    settle();
    tap(kDzControlMenuLeft);
    EXPECT_EQ(shop->currentIndex, 0);
    EXPECT_FALSE(shop->infoButton->disabled);
    tap(kDzControlMenuRight);
    EXPECT_EQ(shop->currentIndex, 1);
    EXPECT_TRUE(shop->infoButton->disabled) << "greed is locked";
    // Twenty taps right from card 1 stop at the last card, 13.
    for (int i = 0; i < 20; ++i) {
        tap(kDzControlMenuRight);
    }
    EXPECT_EQ(shop->currentIndex, 13);
    // Selecting the selected card starts nothing new.
    frames(30);
    // After 30 frames no action runs, so any action found would come from this call.
    shop->selectCard(13);
    EXPECT_EQ(shop->slots[13].card->getNumberOfRunningActions(), 0u);

    tap(kDzControlMenuDown);
    EXPECT_TRUE(shop->backButton->isSelected());
    // With back selected, left and right leave the row's current card alone.
    tap(kDzControlMenuLeft);
    EXPECT_EQ(shop->currentIndex, 13) << "the back button holds the selection";
}

TEST_F(dzMenuShopTest, TheSelectedCardAloneWearsTheSelectionFrameOverItsFace)
{
    own(2);
    open(0);
    settle();
    for (const dzShopCardSlot& slot : shop->slots) {
        const Sprite* box = slot.card->selectionFrame;
        ASSERT_NE(box, nullptr) << slot.index;
        EXPECT_TRUE(box->isFrameDisplayed(
            SpriteFrameCache::getInstance()->getSpriteFrameByName(dzMenuCard::kSelectionFrame)));
        EXPECT_TRUE(tvtest::same(box->getContentSize(), slot.card->getContentSize()))
            << "as large as the card";
        EXPECT_TRUE(tvtest::same(box->getPosition(), slot.card->face->getPosition()))
            << "centred on the face";
        // Drawn last of the card's children, over the face and the price.
        EXPECT_EQ(slot.card->getChildren().back(), box);
        // Frame and face share a z order, so child order alone puts the frame on top.
        EXPECT_EQ(box->getLocalZOrder(), slot.card->face->getLocalZOrder());
    }
    EXPECT_EQ(framedCards(), std::vector<int> { 0 });
    tap(kDzControlMenuRight);
    EXPECT_EQ(framedCards(), std::vector<int> { 1 });
    tap(kDzControlMenuRight);
    // Right then left returns to card 1, and only card 1 is framed again.
    tap(kDzControlMenuLeft);
    EXPECT_EQ(framedCards(), std::vector<int> { 1 });
    // A click moves the frame straight to the clicked card.
    EXPECT_TRUE(click(shop->slots[9].card));
    EXPECT_EQ(framedCards(), std::vector<int> { 9 });

    // The card page's card is never selected and wears none.
    dzMenuCard* page = dzMenuCard::create(entries()[0], false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selectionFrame, nullptr);
}

TEST_F(dzMenuShopTest, AClickSelectsACardAndASecondClickOnALockedOneOnlyShakesInfo)
{
    own(0, dzCardCatalogueEntry::Locked);
    open(0);
    settle();
    EXPECT_TRUE(click(shop->slots[1].card)) << "the menu does not see the press";
    EXPECT_EQ(shop->currentIndex, 1);
    frames(30);
    // The second click lands on the card that is already selected; because it is locked, the info
    // button only wobbles.
    EXPECT_TRUE(click(shop->slots[1].card));
    frames(2);
    EXPECT_NE(shop->infoButton->getRotation(), 0.0f) << "the disabled info button wobbles";
    EXPECT_EQ(controller.top(), shop) << "no card page for a locked card";
}

TEST_F(dzMenuShopTest, TierLinesStrikeTheConditionsThatHold)
{
    const int locked = dzCardCatalogueEntry::Locked;
    const int available = dzCardCatalogueEntry::Available;
    struct Case {
        int bought;
        int barrels;
        int shockwave;
        int tierTwoStrikes;
        int tierThreeStrikes;
        int unlockedLines;
    };
    const Case cases[] = {
        { 0, locked, locked, 0, 0, 1 },
        { 1, available, locked, 1, 0, 1 },
        { 2, locked, available, 1, 1, 1 },
        { 2, available, available, -1, 1, 2 },
        { 3, available, available, -1, -1, 3 },
    };
    for (const Case& c : cases) {
        // Own `bought` cards and lock the rest, then set the two cards that the tier conditions
        // depend on.
        own(c.bought, locked);
        entry("barrels")->state = c.barrels;
        entry("shockwave")->state = c.shockwave;
        controller.clear();
        // No settle is needed; the labels and bars exist as soon as the shop is built.
        open(0);
        // -1: the tier is unlocked and shows no condition lines.
        EXPECT_EQ(labelsWithText("Unlocked"), c.unlockedLines) << c.bought;
        EXPECT_EQ(labelsWithText("- Unlock arena 2"), c.tierTwoStrikes < 0 ? 0 : 1) << c.bought;
        EXPECT_EQ(labelsWithText("- Own 3 cards"), c.tierThreeStrikes < 0 ? 0 : 1) << c.bought;
        // A -1 count means the tier is unlocked, so no strike bars are expected.
        EXPECT_EQ(strikesOfTier(dzMenuShop::kTierTwoStart), std::max(c.tierTwoStrikes, 0)) << c.bought;
        EXPECT_EQ(strikesOfTier(dzMenuShop::kTierThreeStart), std::max(c.tierThreeStrikes, 0)) << c.bought;
    }
}

TEST_F(dzMenuShopTest, InfoOpensTheCardsPageAndBackClosesTheShopThroughTheCallback)
{
    own(0);
    int closed = 0;
    shopClosedCallback = [&closed] { ++closed; };
    open(3);
    settle();
    // Confirm with info selected opens the details page for card 3; the controller count stays 1,
    // so the page replaces the shop instead of stacking on it.
    tap(kDzControlConfirm);
    auto* page = dynamic_cast<dzMenuShopDetails*>(controller.top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->slotIndex, 3);
    EXPECT_EQ(controller.count(), 1u);
    settle();

    // Back from the details page builds a shop again, at the same card.
    tap(kDzControlBack);
    auto* again = dynamic_cast<dzMenuShop*>(controller.top());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentIndex, 3);
    frame();
    settle();
    // Back from the shop empties the controller and calls shopClosedCallback exactly once.
    tap(kDzControlBack);
    EXPECT_EQ(controller.count(), 0u);
    EXPECT_EQ(closed, 1);
    // Reset so the callback outlives neither this test nor the captured counter.
    shopClosedCallback = nullptr;
}

} // namespace
