/*
 * Checks the error handling every data parser shares. Missing, empty, malformed or wrongly typed
 * input makes the parser return false, log exactly one line naming the source file and the dotted
 * path of the offending member, and leave the caller's record as it was. Each FailsAndKeeps
 * wrapper seeds a marker into a fresh record, runs one parser and reports whether it failed with
 * the marker intact, so one table of cases drives every parser. Further tests show that
 * dzJsonField reads a missing member as zero, false, empty text or no members, and that over-deep
 * nesting is reported as invalid JSON.
 */
#include "game/app/data/dzJsonField.h"

#include "game/app/data/dzCardDefinition.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/data/dzCoinConfig.h"
#include "game/app/data/dzCreditsData.h"
#include "game/app/data/dzLevelMap.h"
#include "game/app/data/dzTrapExclusions.h"
#include "game/app/data/dzTrapProgression.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "tests/game/app/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Parses into a record holding a marker; true when the parse failed and the
// marker is still there.
using FailsAndKeeps = std::function<bool(const char* text, const char* source)>;

const FailsAndKeeps levelMap = [](const char* text, const char* source) {
    dzLevelMap map;
    // A cell entry planted as a marker; id must also still be -1, the value it holds before any
    // parse, so a failed parse has written nothing.
    map.cellsByValue[9] = { 1 };
    return !parseLevelMapData(text, map, source) && map.id == -1 && map.cellsByValue.size() == 1;
};
const FailsAndKeeps coins = [](const char* text, const char* source) {
    dzCoinConfig config;
    config.rounds = { 9 };
    return !parseCoinConfigData(text, config, source) && config.rounds == std::vector<int32_t> { 9 };
};
const FailsAndKeeps carts = [](const char* text, const char* source) {
    dzCartTable table;
    table[kDzTrapTypeSun].levels = 9;
    return !parseCartsData(text, table, source) && table.size() == 1 && table[kDzTrapTypeSun].levels == 9;
};
const FailsAndKeeps progression = [](const char* text, const char* source) {
    dzTrapProgression plan;
    plan.rounds.resize(1);
    return !parseTrapProgressionData(text, plan, source) && plan.rounds.size() == 1 && plan.id == -1;
};
const FailsAndKeeps exclusions = [](const char* text, const char* source) {
    dzTrapExclusions record;
    record.top[kDzTrapTypeSun] = { kDzTrapTypeGoo };
    return !parseExclusionsData(text, record, source) && record.top.size() == 1;
};
const FailsAndKeeps cards = [](const char* text, const char* source) {
    dzCardTable table;
    table[kDzCardTypeMini].levels = 9;
    return !parseCardsData(text, table, source) && table.size() == 1;
};
const FailsAndKeeps challenges = [](const char* text, const char* source) {
    // challengeSetupTable is global, so the marker goes into it directly, and it is emptied
    // afterwards so later cases start clean.
    challengeSetupTable = { { "challenge_9", dzGameSetup() } };
    const bool keeps = !parseChallengesData(text, source) && challengeSetupTable.count("challenge_9") == 1;
    challengeSetupTable.clear();
    return keeps;
};
const FailsAndKeeps credits = [](const char* text, const char* source) {
    // The look-up here returns each key unchanged; only the section count is compared.
    std::vector<dzCreditsSection> sections(1);
    return !parseCreditsData(
               text, sections, [](const std::string& key) { return key; }, source)
        && sections.size() == 1;
};
const FailsAndKeeps language = [](const char* text, const char* source) {
    // The record starts with one entry; a failed parse must keep both its count and its text.
    dzTextTable table { { "key", "kept" } };
    return !parseLanguageData(text, table, source) && table.size() == 1 && table["key"] == "kept";
};

// Every parser fails with a log line naming the file and the member, and
// leaves the caller's record as it was.
TEST(DataParsersTest, BadTextOrAMemberOfTheWrongKindFailsWithTheMemberNamed)
{
    struct Case {
        const FailsAndKeeps& parse;
        const char* text;
        const char* logged;
    };
    // Paths join object members with dots and array items with [index], as in
    // carts.r.parameters.p.values[0]; a null text and an empty text give the same message.
    const Case cases[] = {
        { levelMap, nullptr, "no text (missing, unreadable or empty)" },
        { levelMap, "", "no text (missing, unreadable or empty)" },
        { levelMap, "not json", "not valid JSON" },
        { levelMap, R"({"id": 1)", "not valid JSON" },
        { levelMap, "[1, 2]", "the document is not a JSON object" },
        { levelMap, R"({"id": "x"})", "member 'id' is not an integer" },
        { levelMap, R"({"id": 1e12})", "member 'id' is not an integer" },
        { levelMap, R"({"layers": [{"data": [1, 2]}]})", "member 'layers[0].data' is not text" },
        { levelMap, R"({"layers": 5})", "member 'layers' is not an array or an object" },
        { levelMap, R"({"layers": [3]})", "member 'layers[0]' is not an object" },
        { coins, R"({"values": {"gold": "lots"}})", "member 'values.gold' is not an integer" },
        { coins, R"({"values": [1]})", "member 'values' is not an object" },
        { coins, R"({"values": {"gold": 1}, "frictions": {"gold": "low"}})",
            "member 'frictions.gold' is not a number" },
        { coins, R"({"rounds": [1, "two"]})", "member 'rounds[1]' is not an integer" },
        { carts, R"({"carts": {"r": {"active": "yes"}}})", "member 'carts.r.active' is not a flag" },
        { carts, R"({"carts": {"r": {"active": true, "parameters": {"p": {"values": ["fast"]}}}}})",
            "member 'carts.r.parameters.p.values[0]' is not a number" },
        { carts, R"({"carts": {"r": {"active": true, "identifier": ["rocket"]}}})",
            "member 'carts.r.identifier' is not text" },
        { progression, R"({"data": [{"traps": [{"level": []}]}]})",
            "member 'data[0].traps[0].level' is not an integer" },
        { progression, R"({"name": {}})", "member 'name' is not text" },
        { exclusions, R"({"exclusions": [{"identifier": {}}]})",
            "member 'exclusions[0].identifier' is not text" },
        { cards, R"({"cards": {"c": {"active": true, "levels": "2"}}})",
            "member 'cards.c.levels' is not an integer" },
        { challenges, R"({"challenge_1": {"arena": ["one"]}})", "member 'challenge_1.arena' is not text" },
        { challenges, R"({"challenge_1": 5})", "member 'challenge_1' is not an object" },
        { challenges, "", "no text" },
        { credits, R"({"credits": [{"h": [{"title": [1]}]}]})",
            "member 'credits[0].h[0].title' is not text" },
        { credits, R"({"credits": "none"})", "member 'credits' is not an array or an object" },
        // The file's own text is quoted with its control characters escaped.
        { coins, R"({"values": {"a\nb\u0001": "lots"}})", R"(member 'values.a\nb\x01' is not an integer)" },
        { levelMap, "{\"id\": 1\n", R"(not valid JSON (scrambled with another key?): * Line 2, Column 1\n)" },
    };
    for (const Case& c : cases) {
        tvtest::LogCapture log;
        const char* shown = c.text != nullptr ? c.text : "(null)";
        // Every parser gets the same source name, so the file-name check below is the same for all
        // cases.
        EXPECT_TRUE(c.parse(c.text, "TVL_test.dat")) << shown;
        ASSERT_EQ(log.lines.size(), 1u) << shown;
        // Exactly one newline per line, so any newline from the file's text or the reader's
        // message must arrive escaped.
        EXPECT_EQ(std::count(log.lines[0].begin(), log.lines[0].end(), '\n'), 1) << log.lines[0];
        EXPECT_THAT(log.lines[0], testing::HasSubstr("data file 'TVL_test.dat': ")) << shown;
        EXPECT_THAT(log.lines[0], testing::HasSubstr(c.logged)) << shown;
    }
}

TEST(JsonFieldTest, MissingMembersReadAsEmptyValues)
{
    const Json::Value root(Json::objectValue);
    // With an empty prefix, the first member's path is just its name, so field["a"]["b"] reports
    // "a.b".
    const dzJsonField field(root, "");
    const dzJsonField missing = field["a"]["b"];
    EXPECT_EQ(missing.path(), "a.b");
    EXPECT_EQ(missing.asInt(), 0);
    EXPECT_EQ(missing.asFloat(), 0.0f);
    EXPECT_FALSE(missing.asBool());
    EXPECT_EQ(missing.asString(), "");
    EXPECT_TRUE(missing.memberNames().empty());
    int visits = 0;
    // A missing member has no children, so the callback never runs.
    missing.forEach([&visits](const std::string&, const dzJsonField&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

} // namespace

// Nesting beyond the JSON reader's limit makes the reader throw; every parser
// reading through dzReadDataText turns that into its failure and a log line.
TEST(DataParsersTest, NestingDeeperThanTheReaderAllowsFailsWithALogLine)
{
    // 1100 nested arrays with balanced brackets, so only the depth can make the reader fail.
    const std::string deep = R"({"a":)" + std::string(1100, '[') + std::string(1100, ']') + "}";
    // language joins the list here, though the case table above does not use it.
    for (const FailsAndKeeps* parse :
        { &levelMap, &coins, &carts, &progression, &exclusions, &cards, &challenges, &credits, &language }) {
        tvtest::LogCapture log;
        EXPECT_TRUE((*parse)(deep.c_str(), "TVL_deep.dat"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], testing::HasSubstr("data file 'TVL_deep.dat': not valid JSON"));
    }
}
