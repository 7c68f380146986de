/*
 * Tests dzCardCatalogue's card states and purchases against a save.sav kept by the storefront test
 * fixture. A card's state is 0 when locked, 1 when it can be bought and 2 when bought. Buying
 * needs state 1 and enough total_currency, and it writes both the state and the currency to the
 * save, undoing both if the write fails.
 */
#include "game/app/cards/dzCardCatalogue.h"

#include "game/app/stats/dzStats.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// A catalogue over a "save.sav" holding the given JSON text (none: no file).
class CardCatalogueTest : public tvtest::StorefrontTest {
protected:
    // An empty text writes no file, so the stored save (if any) is kept; this is how a second
    // start can read back an earlier purchase.
    void start(const std::string& saveText)
    {
        if (!saveText.empty()) {
            tvtest::writeBytes(stored("save.sav"), saveText);
        }
        // Stats are reset after the save is added and before the catalogue loads its states.
        save = add("save.sav", false);
        dzStats::resetInstance(false);
        catalogue = dzCardCatalogue::getInstance();
        catalogue->loadStates();
    }

    void TearDown() override
    {
        dzStats::resetInstance(false);
        tvtest::StorefrontTest::TearDown();
    }

    // findEntry returns nullptr for an unknown name, so only known cards may be passed here.
    int stateOf(const std::string& name) { return catalogue->findEntry(name)->state; }

    dzSettingsFile* save = nullptr;
    dzCardCatalogue* catalogue = nullptr;
};

} // namespace

TEST_F(CardCatalogueTest, FirstRunOffersTheSixCardsOfTheFirstArena)
{
    start("");
    const auto all = catalogue->getAllEntries();
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all.front()->name, "clouds");
    EXPECT_EQ(all.front()->descriptionKey, "card_description_cloudstep_tier_1");
    EXPECT_EQ(all.back()->name, "shield");
    EXPECT_EQ(all.back()->price, 2000);
    EXPECT_EQ(all.back()->conditionsKey, "card_conditions_shield_tier_1");
    int available = 0;
    for (const dzCardCatalogueEntry* entry : all) {
        EXPECT_EQ(entry->category, "cards");
        // On a first run only arena-0 cards are buyable (state 1); the others stay locked.
        EXPECT_EQ(entry->state, entry->arena == 0 ? 1 : 0) << entry->name;
        available += entry->state;
    }
    EXPECT_EQ(available, 6);
    EXPECT_EQ(getTotalCurrency(), 0);
}

TEST_F(CardCatalogueTest, StoredStatesWin)
{
    start(R"({"shield":1,"clouds":2,"greed":0,"total_currency":40})");
    EXPECT_EQ(stateOf("shield"), 1);
    EXPECT_EQ(stateOf("clouds"), 2);
    EXPECT_EQ(stateOf("greed"), 0);
    EXPECT_EQ(getTotalCurrency(), 40);
    // Only clouds has state 2, so one card is bought.
    EXPECT_EQ(catalogue->getBoughtEntries("cards").size(), 1u);
    EXPECT_TRUE(catalogue->getBoughtEntries("hats").empty());
}

TEST_F(CardCatalogueTest, BuyingPaysThePriceAndIsRemembered)
{
    start(R"({"total_currency":500})");
    // Clouds costs 500, the whole balance.
    ASSERT_TRUE(catalogue->buy("clouds"));
    EXPECT_EQ(getTotalCurrency(), 0);
    EXPECT_EQ(stateOf("clouds"), 2);
    EXPECT_NE(tvtest::readBytes(stored("save.sav")).find("\"clouds\":2"), std::string::npos);
    EXPECT_NE(tvtest::readBytes(stored("save.sav")).find("\"total_currency\":0"), std::string::npos);

    // Bought already, then too poor, then locked: nothing changes.
    setTotalCurrency(5000);
    // Clouds is already bought and shield is locked, so 5000 stays unspent.
    EXPECT_FALSE(catalogue->buy("clouds"));
    EXPECT_FALSE(catalogue->buy("shield"));
    EXPECT_EQ(getTotalCurrency(), 5000);
    setTotalCurrency(100);
    // Greed is buyable but costs 500 against a balance of 100.
    EXPECT_FALSE(catalogue->buy("greed"));
    EXPECT_EQ(stateOf("greed"), 1);

    // After a settings reset, start("") reads the same save back, so the purchase survives.
    dzSettingsManager::resetInstance();
    start("");
    EXPECT_EQ(stateOf("clouds"), 2);
}

TEST_F(CardCatalogueTest, UnknownCardsAreNotFoundAndCannotBeBought)
{
    start(R"({"total_currency":5000})");
    tvtest::LogCapture log;
    EXPECT_EQ(catalogue->findEntry("unicorn"), nullptr);
    EXPECT_FALSE(catalogue->buy("unicorn"));
    EXPECT_EQ(catalogue->findEntry("unicorn"), nullptr);
    EXPECT_EQ(getTotalCurrency(), 5000);
    // Three lines: one for each of the two lookups and one for the failed buy.
    EXPECT_EQ(log.count("no card 'unicorn'"), 3);
}

TEST_F(CardCatalogueTest, PurchaseThatCannotBeSavedIsTakenBack)
{
    start(R"({"total_currency":600})");
    const std::string before = tvtest::readBytes(stored("save.sav"));
    // The next write fails, so the purchase rolls back: currency, state and file all stay as they
    // were. The retry then pays 500, leaving 100.
    storage().failNextWrites(1);
    EXPECT_FALSE(catalogue->buy("greed"));
    EXPECT_EQ(getTotalCurrency(), 600);
    EXPECT_EQ(stateOf("greed"), 1);
    EXPECT_EQ(tvtest::readBytes(stored("save.sav")), before);
    EXPECT_TRUE(catalogue->buy("greed"));
    EXPECT_EQ(getTotalCurrency(), 100);
}

TEST_F(CardCatalogueTest, WithoutASaveFileEveryCardIsLocked)
{
    // With no save added, every card loads locked, even arena-0 ones.
    dzStats::resetInstance(false);
    catalogue = dzCardCatalogue::getInstance();
    catalogue->loadStates();
    for (const dzCardCatalogueEntry* entry : catalogue->getAllEntries()) {
        EXPECT_EQ(entry->state, 0) << entry->name;
    }
    EXPECT_FALSE(catalogue->buy("clouds"));
}
