/*
 * Checks how parseCreditsData turns the credits array into sections, each a heading plus entries.
 * Headings and titles are translated through a supplied look-up function, and %ENTER% in a
 * translated title becomes a newline while names stay as written. Sections are appended after
 * those already in the vector. Elements that are not objects, or that have no heading, are skipped
 * with a log line each.
 */
#include "game/app/data/dzCreditsData.h"

#include "tests/game/app/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// A language table that answers a missing key with the key itself.
std::string lookUp(const std::string& key)
{
    // Only three keys are known, so any other key, such as credits_missing, comes back unchanged.
    static const std::map<std::string, std::string> texts = {
        { "credits_code", "Code" },
        { "credits_lead", "Lead%ENTER%Programmer" },
        { "credits_art", "Art" },
    };
    const auto found = texts.find(key);
    return found == texts.end() ? key : found->second;
}

TEST(CreditsDataTest, SectionsLookUpTheirHeadingsAndTitles)
{
    std::vector<dzCreditsSection> sections(1);
    ASSERT_TRUE(parseCreditsData(R"({"credits": [
        {"credits_code": [{"title": "credits_lead", "name": "A. Person%ENTER%"}, {"title": "credits_art"}],
         "credits_zzz": [{"title": "ignored"}]},
        {"credits_missing": {"b": {"title": "credits_art", "name": "B"}, "a": {"title": "x", "name": "C"}}}
    ]})",
        sections, lookUp));
    // One pre-existing section plus one per element: credits_zzz, in the same object as
    // credits_code, adds nothing, so an element gives one section, from its member that sorts
    // first.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1].header, "Code");
    ASSERT_EQ(sections[1].entries.size(), 2u);
    // %ENTER% in the looked-up title becomes a newline, while the %ENTER% in the name is left as
    // written.
    EXPECT_EQ(sections[1].entries[0].title, "Lead\nProgrammer");
    EXPECT_EQ(sections[1].entries[0].name, "A. Person%ENTER%");
    EXPECT_EQ(sections[1].entries[1].title, "Art");
    EXPECT_EQ(sections[1].entries[1].name, "");
    // A heading the language lacks shows its key; entries of an object go by member name.
    EXPECT_EQ(sections[2].header, "credits_missing");
    ASSERT_EQ(sections[2].entries.size(), 2u);
    // Member a sorts before b, so C comes first even though b is written first.
    EXPECT_EQ(sections[2].entries[0].name, "C");
    EXPECT_EQ(sections[2].entries[1].name, "B");
}

TEST(CreditsDataTest, SectionsWithoutAHeadingAreSkipped)
{
    tvtest::LogCapture log;
    std::vector<dzCreditsSection> sections;
    ASSERT_TRUE(parseCreditsData(R"({"credits": [{}, 5, ["x"], {"credits_art": []}]})", sections, lookUp));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].header, "Art");
    EXPECT_TRUE(sections[0].entries.empty());
    EXPECT_EQ(log.lines.size(), 3u);
    // Elements are counted from 0 in the message, and with no source passed the default name
    // misc/credits.json is reported.
    EXPECT_THAT(log.text(), testing::HasSubstr("'misc/credits.json': section 'credits[1]' skipped"));
}

} // namespace
