#include "game/frontend/dzMenuShop.h"

#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/frontend/dzMenuCard.h"
#include "game/frontend/dzMenuShopDetails.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/game/frontend/ShopTest.h"
#include "tests/support/NodeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

class dzMenuShopTest : public tvtest::ShopTest {
protected:
    dzMenuShop* open(int index)
    {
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
        const float x = card->getPositionX() - card->getContentSize().width / 2;
        int found = 0;
        for (Sprite* sprite : tvtest::childrenOf<Sprite>(shop->cardRow)) {
            const bool onLine = sprite->getPositionY() == 103.5f || sprite->getPositionY() == 93.5f;
            found += onLine && sprite->getPositionX() == x && sprite->getScaleX() > 1.0f ? 1 : 0;
        }
        return found;
    }
    bool click(const dzMenuCard* card)
    {
        const Size& size = card->getContentSize();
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
    setTotalCurrency(99);
    frames(30);
    EXPECT_FLOAT_EQ(shop->cardRow->getPositionX(), -dzMenuShop::cardX(7));
    EXPECT_FLOAT_EQ(shop->slots[7].card->getPositionY(), 40.0f) << "raised, then settled at 40";
    EXPECT_FLOAT_EQ(shop->slots[6].card->getPositionY(), dzMenuShop::kCardY);
    EXPECT_EQ(shop->wallet->text, " 1.234");

    controller.clear();
    open(0);
    frames(30);
    EXPECT_FLOAT_EQ(shop->cardRow->getPositionX(), -dzMenuShop::cardX(0)) << "the first card centred";
}

TEST_F(dzMenuShopTest, LeftAndRightMoveAlongTheRowOnlyWhileInfoIsSelectedAndStopAtTheEnds)
{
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
    for (int i = 0; i < 20; ++i) {
        tap(kDzControlMenuRight);
    }
    EXPECT_EQ(shop->currentIndex, 13);
    // Selecting the selected card starts nothing new.
    frames(30);
    shop->selectCard(13);
    EXPECT_EQ(shop->slots[13].card->getNumberOfRunningActions(), 0u);

    tap(kDzControlMenuDown);
    EXPECT_TRUE(shop->backButton->isSelected());
    tap(kDzControlMenuLeft);
    EXPECT_EQ(shop->currentIndex, 13) << "the back button holds the selection";
}

TEST_F(dzMenuShopTest, AClickSelectsACardAndASecondClickOnALockedOneOnlyShakesInfo)
{
    own(0, dzCardCatalogueEntry::Locked);
    open(0);
    settle();
    EXPECT_TRUE(click(shop->slots[1].card)) << "the menu does not see the press";
    EXPECT_EQ(shop->currentIndex, 1);
    frames(30);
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
        own(c.bought, locked);
        entry("barrels")->state = c.barrels;
        entry("shockwave")->state = c.shockwave;
        controller.clear();
        open(0);
        // -1: the tier is unlocked and shows no condition lines.
        EXPECT_EQ(labelsWithText("Unlocked"), c.unlockedLines) << c.bought;
        EXPECT_EQ(labelsWithText("- Unlock arena 2"), c.tierTwoStrikes < 0 ? 0 : 1) << c.bought;
        EXPECT_EQ(labelsWithText("- Own 3 cards"), c.tierThreeStrikes < 0 ? 0 : 1) << c.bought;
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
    tap(kDzControlConfirm);
    auto* page = dynamic_cast<dzMenuShopDetails*>(controller.top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->slotIndex, 3);
    EXPECT_EQ(controller.count(), 1u);
    settle();

    tap(kDzControlBack);
    auto* again = dynamic_cast<dzMenuShop*>(controller.top());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentIndex, 3);
    frame();
    settle();
    tap(kDzControlBack);
    EXPECT_EQ(controller.count(), 0u);
    EXPECT_EQ(closed, 1);
    shopClosedCallback = nullptr;
}

} // namespace
