#include "game/modes/dzCampaignKeys.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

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

} // namespace
