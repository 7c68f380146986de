/*
 * Checks that dzCampaignKeys reads a spawn position and an audience fill from parsed JSON, and
 * that its helpers read int lists, floats and lists. Each case falls back to zero or empty when a
 * key is missing, mistyped, or the document is not an object. Every input goes through the local
 * parse helper first, and each failure is tagged with the input that caused it.
 */
#include "game/modes/dzCampaignKeys.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Parse errors are dropped (no error string is requested), so text such as "not json" still yields
// a value for read to handle.
Json::Value parse(const std::string& text)
{
    Json::Value document;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &document, nullptr);
    return document;
}

TEST(CampaignKeysTest, ReadsTheSharedKeysAndZeroForWhatIsMissingOrMistyped)
{
    struct Case {
        const char* text;
        engine::Vec2 spawn;
        float fill;
    };
    // Fill is given in percent and read as a fraction: 75 gives 0.75, and 30.9 gives 0.30, so the
    // fraction is taken before the percent's decimals count. A one-element spawn array sets x
    // only.
    const Case cases[] = {
        { R"({"player_spawn_position": [120.5, 64], "audience_fill": 75})", engine::Vec2(120.5f, 64), 0.75f },
        { R"({"audience_fill": 30.9})", engine::Vec2::ZERO, 0.30f },
        { R"({"player_spawn_position": "left", "audience_fill": "full"})", engine::Vec2::ZERO, 0.0f },
        { R"({"player_spawn_position": [5]})", engine::Vec2(5, 0), 0.0f },
        { "not json", engine::Vec2::ZERO, 0.0f },
    };
    for (const Case& c : cases) {
        const dzCampaignKeys keys = dzCampaignKeys::read(parse(c.text));
        EXPECT_TRUE(keys.playerSpawnPosition.equals(c.spawn)) << c.text;
        EXPECT_FLOAT_EQ(keys.audienceFill, c.fill) << c.text;
    }
}

TEST(CampaignKeysTest, ListsAndNumbersOfAChallengeReadEmptyOrZeroWhenMissingOrMistyped)
{
    const Json::Value config = parse(
        R"({"idxs": [65, 75.9, "x", 1e12], "duration": 2.5, "rounds": [[1], []], "word": "many", "flag": true})");
    // 75.9 truncates to 75; the string "x" and 1e12, which is past the int32 range, both read as 0
    // rather than dropping their slots.
    EXPECT_EQ(dzCampaignKeys::readIntList(config, "idxs"), (std::vector<int32_t> { 65, 75, 0, 0 }));
    EXPECT_FLOAT_EQ(dzCampaignKeys::readFloat(config, "duration"), 2.5f);
    EXPECT_EQ(dzCampaignKeys::readList(config, "rounds").size(), 2u);
    for (const char* key : { "missing", "word", "flag" }) {
        EXPECT_TRUE(dzCampaignKeys::readIntList(config, key).empty()) << key;
        // Even a missing or mistyped key reads back as an array, so callers can iterate it without
        // checking.
        EXPECT_TRUE(dzCampaignKeys::readList(config, key).isArray()) << key;
        EXPECT_EQ(dzCampaignKeys::readFloat(config, key), 0.0f) << key;
    }
    // A top-level array has no keys, so every lookup on it reads empty or zero.
    const Json::Value list = parse("[1, 2]");
    EXPECT_TRUE(dzCampaignKeys::readIntList(list, "idxs").empty());
    EXPECT_EQ(dzCampaignKeys::readFloat(list, "duration"), 0.0f);
}

} // namespace
