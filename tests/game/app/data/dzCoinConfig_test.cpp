/*
 * Checks that parseCoinConfigData builds one coin per member of values. Friction and decay
 * duration come from same-named members of the other two objects, reading 0 where absent. Names
 * found only there are ignored, and earlier coins and rounds are replaced.
 */
#include "game/app/data/dzCoinConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(CoinConfigTest, OneCoinPerValueWithItsFrictionAndDecay)
{
    dzCoinConfig config;
    config.rounds = { 99 };
    config.coins["stale"] = {};
    ASSERT_TRUE(parseCoinConfigData(R"({
        "values": {"gold": 10, "silver": 5},
        "frictions": {"gold": 0.5, "bronze": 0.9},
        "decayDuration": {"gold": 4, "silver": 2.5},
        "rounds": [5, 10, 20]
    })",
        config));
    ASSERT_EQ(config.coins.size(), 2u);
    EXPECT_EQ(config.coins["gold"].value, 10);
    EXPECT_FLOAT_EQ(config.coins["gold"].friction, 0.5f);
    EXPECT_FLOAT_EQ(config.coins["gold"].decayDuration, 4.0f);
    EXPECT_EQ(config.coins["silver"].value, 5);
    // silver has no friction entry, so it reads 0; bronze appears only under frictions and does
    // not become a coin.
    EXPECT_FLOAT_EQ(config.coins["silver"].friction, 0.0f);
    EXPECT_FLOAT_EQ(config.coins["silver"].decayDuration, 2.5f);
    EXPECT_EQ(config.rounds, (std::vector<int32_t> { 5, 10, 20 }));
}

TEST(CoinConfigTest, AnEmptyDocumentGivesAnEmptyConfiguration)
{
    dzCoinConfig config;
    config.rounds = { 1 };
    ASSERT_TRUE(parseCoinConfigData("{}", config));
    EXPECT_TRUE(config.coins.empty());
    EXPECT_TRUE(config.rounds.empty());
}

} // namespace
