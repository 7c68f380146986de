/*
 * parseTrapProgressionData reads id, name and a data array of rounds. Each round's traps are split
 * by isTop into top and bottom lists in file order, and each trap carries a kind, level and flag
 * bits. Parsed rounds are appended to any the progression already holds.
 */
#include "game/app/data/dzTrapProgression.h"

#include <gtest/gtest.h>

namespace {

TEST(TrapProgressionTest, RoundsKeepTheirTrapsPerRail)
{
    dzTrapProgression progression;
    // The laser has no isTop, so it goes to the bottom rail; the sun has no level.
    ASSERT_TRUE(parseTrapProgressionData(R"({"id": 69, "name": "arcade one", "data": [
        {"allowDuplicateTraps": true, "traps": [
            {"isTop": true, "identifier": "rocket", "level": 1},
            {"identifier": "laser", "level": 2},
            {"isTop": true, "identifier": "sun"}]},
        {}
    ]})",
        progression));
    EXPECT_EQ(progression.id, 69);
    EXPECT_EQ(progression.name, "arcade one");
    ASSERT_EQ(progression.rounds.size(), 2u);
    const dzTrapRound& first = progression.rounds[0];
    EXPECT_TRUE(first.allowDuplicateTraps);
    ASSERT_EQ(first.topTraps.size(), 2u);
    EXPECT_EQ(first.topTraps[0].type, kDzTrapTypeRocket);
    EXPECT_EQ(first.topTraps[0].level, 1);
    EXPECT_EQ(first.topTraps[1].type, kDzTrapTypeSun);
    ASSERT_EQ(first.bottomTraps.size(), 1u);
    EXPECT_EQ(first.bottomTraps[0].type, kDzTrapTypeLaser);
    EXPECT_EQ(first.bottomTraps[0].level, 2);
    // A round without traps is still a round.
    EXPECT_FALSE(progression.rounds[1].allowDuplicateTraps);
    EXPECT_TRUE(progression.rounds[1].topTraps.empty());
    EXPECT_TRUE(progression.rounds[1].bottomTraps.empty());
}

// Each listed number n sets bit n, so [2, 4] gives 4 + 16 = 20 and [2, 2] gives 4. 7, 0 and -1 set
// nothing, which leaves 0. A missing flags, an empty array, a number or a string gives 1. An
// object's values count the same way: 3 and 1 give 8 + 2 = 10.
TEST(TrapProgressionTest, FlagsBecomePairingBits)
{
    struct Case {
        const char* flags;
        int32_t expected;
    };
    const Case cases[] = {
        { nullptr, 1 },
        { "[]", 1 },
        { "5", 1 },
        { "\"2\"", 1 },
        { "[2, 4]", 20 },
        { "[2, 2]", 4 },
        { "[1, 2, 3, 4]", 30 },
        { "[7]", 0 },
        { "[0, -1]", 0 },
        { "{}", 0 },
        { R"({"b": 3, "a": 1})", 10 },
    };
    for (const Case& c : cases) {
        std::string trap = R"({"identifier": "goo")";
        if (c.flags != nullptr) {
            trap += std::string(R"(, "flags": )") + c.flags;
        }
        // The trap has no isTop, so the check below reads the bottom rail.
        const std::string text = R"({"data": [{"traps": [)" + trap + "}]}]}";
        dzTrapProgression progression;
        ASSERT_TRUE(parseTrapProgressionData(text.c_str(), progression)) << text;
        EXPECT_EQ(progression.rounds.at(0).bottomTraps.at(0).flags, c.expected)
            << (c.flags != nullptr ? c.flags : "no flags");
    }
}

// The one round already present is kept and two are appended, giving 3. With no id in the text, id
// stays 0.
TEST(TrapProgressionTest, RoundsAreAppended)
{
    dzTrapProgression progression;
    progression.rounds.resize(1);
    ASSERT_TRUE(parseTrapProgressionData(R"({"data": [{}, {}]})", progression));
    EXPECT_EQ(progression.rounds.size(), 3u);
    EXPECT_EQ(progression.id, 0);
}

} // namespace
