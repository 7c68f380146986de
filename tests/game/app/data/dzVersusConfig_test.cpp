/*
 * parseVersusConfigData fills a dzVersusConfig from a JSON object and accepts integers for float
 * fields. Any member of the wrong kind, a non-object or empty text makes it return false without
 * touching the configuration.
 */
#include "game/app/data/dzVersusConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(VersusConfigTest, ReadsEveryKeyAndMissingOnesAsZero)
{
    dzVersusConfig config;
    ASSERT_TRUE(parseVersusConfigData(R"({
        "buttonFillDuration": 2.5, "respawnProtectionDuration": 3, "respawnDuration": 4.0,
        "playerCollision": true, "playerStun": true, "bombDropInterval": 3.5
    })",
        config));
    EXPECT_FLOAT_EQ(config.buttonFillDuration, 2.5f);
    EXPECT_FLOAT_EQ(config.respawnProtectionDuration, 3.0f);
    EXPECT_FLOAT_EQ(config.respawnDuration, 4.0f);
    EXPECT_FLOAT_EQ(config.bombDropInterval, 3.5f);
    // bombExplodeTimer is absent from the text and reads as 0.
    EXPECT_FLOAT_EQ(config.bombExplodeTimer, 0.0f);
    EXPECT_TRUE(config.playerCollision);
    EXPECT_TRUE(config.playerStun);
}

TEST(VersusConfigTest, AMemberOfTheWrongKindLeavesTheConfigurationAsItWas)
{
    dzVersusConfig config;
    config.buttonFillDuration = 7.0f;
    // The first text has a valid playerStun true after the bad member, yet playerStun stays false.
    // So nothing is written unless the whole object reads.
    for (const char* text : { R"({"buttonFillDuration": "long", "playerStun": true})", "[1]", "" }) {
        EXPECT_FALSE(parseVersusConfigData(text, config)) << text;
        EXPECT_FLOAT_EQ(config.buttonFillDuration, 7.0f) << text;
        EXPECT_FALSE(config.playerStun) << text;
    }
}

} // namespace
