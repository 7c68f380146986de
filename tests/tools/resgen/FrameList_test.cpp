/*
 * Tests resgen's frame list reader: sheets and frame lines, how sequence places are assigned,
 * rejection of malformed lists, and the committed game list. It also tests the plain name list
 * reader. Each test writes its input into a TempDir, except the check of the committed list, which
 * reads it from the resource inputs folder.
 */
#include "tools/resgen/FrameList.h"

#include "tools/resgen/FramePainter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using resgen::SheetSpec;

TEST(FrameList, ReadsSheetsFramesAndTheirSequences)
{
    tvtest::TempDir dir;
    const std::string file = dir.write("frames.txt",
        "# comment\n"
        "[spritesheets/a/one]\n"
        "TVL_coin_02.png 10 12 pickup\n"
        "TVL_coin_01.png 10 12 pickup   # trailing comment\n"
        "TVL_coin_10.png 10 12 pickup\n"
        "\n"
        "[spritesheets/b/two]\n"
        "TVL_menu_lock0001.png 24 28 hub\n"
        "TVL_menu_lock0002.png 24 28 hub\n"
        "TVL_barrel.png 16 16 pickup\n");
    std::vector<SheetSpec> sheets;
    // 4096 is the largest side allowed here; the "5000" case below goes past it.
    ASSERT_TRUE(resgen::readFrameList(file, 4096, sheets));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].path, "spritesheets/a/one");
    ASSERT_EQ(sheets[0].frames.size(), 3u);
    EXPECT_EQ(sheets[0].frames[0].name, "TVL_coin_02.png");
    EXPECT_EQ(sheets[0].frames[0].width, 10);
    EXPECT_EQ(sheets[0].frames[0].height, 12);
    EXPECT_EQ(sheets[0].frames[0].family, "pickup");
    // Numbers order a sequence, whatever the order of the lines.
    EXPECT_EQ(sheets[0].frames[0].sequenceIndex, 1);
    // coin_02, coin_01 and coin_10 sort as 01, 02, 10, so the first line gets place 1, the second
    // 0 and the third 2, and all three share length 3.
    EXPECT_EQ(sheets[0].frames[1].sequenceIndex, 0);
    EXPECT_EQ(sheets[0].frames[2].sequenceIndex, 2);
    EXPECT_EQ(sheets[0].frames[2].sequenceLength, 3);
    // In the second sheet the two lock frames form a sequence of 2, while the barrel shares no
    // stem with them and stands alone with length 1.
    EXPECT_EQ(sheets[1].frames[1].sequenceIndex, 1);
    EXPECT_EQ(sheets[1].frames[1].sequenceLength, 2);
    EXPECT_EQ(sheets[1].frames[2].sequenceLength, 1);
}

TEST(FrameList, RejectsMalformedLists)
{
    struct Case {
        const char* what;
        const char* text;
    };
    // Each text breaks exactly one rule, so a failing case names the rule that was not enforced.
    const Case cases[] = {
        { "a name in two sheets", "[a]\nTVL_x.png 4 4 pickup\n[b]\nTVL_x.png 4 4 pickup\n" },
        { "a name twice in one sheet", "[a]\nTVL_x.png 4 4 pickup\nTVL_x.png 8 8 pickup\n" },
        { "a frame before any sheet", "TVL_x.png 4 4 pickup\n" },
        { "a name without .png", "[a]\nTVL_x 4 4 pickup\n" },
        { "a zero size", "[a]\nTVL_x.png 0 4 pickup\n" },
        { "a size past the limit", "[a]\nTVL_x.png 5000 4 pickup\n" },
        { "a missing family", "[a]\nTVL_x.png 4 4\n" },
        { "an extra field", "[a]\nTVL_x.png 4 4 pickup extra\n" },
        { "an unclosed sheet line", "[a\nTVL_x.png 4 4 pickup\n" },
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so no case reads a file left by another.
        tvtest::TempDir dir;
        std::vector<SheetSpec> sheets;
        EXPECT_FALSE(resgen::readFrameList(dir.write("frames.txt", c.text), 4096, sheets)) << c.what;
    }
    std::vector<SheetSpec> sheets;
    // An unreadable path fails as well.
    EXPECT_FALSE(resgen::readFrameList("/no/such/frames.txt", 4096, sheets));
}

// The committed list: every name once, every family one the painter draws, and the frames the
// start-up animation table and the front end need most.
TEST(FrameList, TheGameListIsCompleteAndDrawable)
{
    std::vector<SheetSpec> sheets;
    // TOVSHOLT_RESOURCE_INPUTS is a path defined for the build; this reads the list that the game
    // actually uses.
    ASSERT_TRUE(resgen::readFrameList(std::string(TOVSHOLT_RESOURCE_INPUTS) + "/frames.txt", 4096, sheets));
    std::set<std::string> names;
    for (const SheetSpec& sheet : sheets) {
        for (const resgen::FrameSpec& frame : sheet.frames) {
            EXPECT_TRUE(resgen::FramePainter::isKnownFamily(frame.family)) << frame.name << ": " << frame.family;
            names.insert(frame.name);
        }
    }
    // 228 animations (player and environment tables), the director's 22, and the single frames.
    for (int i = 1; i <= 47; ++i) {
        char name[32];
        // %04d gives TVL_menu_lock0001.png through TVL_menu_lock0047.png.
        std::snprintf(name, sizeof name, "TVL_menu_lock%04d.png", i);
        // The names are in a set, so the count is 0 or 1. A name listed twice would already have
        // failed readFrameList.
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const char* name : { "TVL_background_pillar_climber_59.png", "TVL_challenge_balloon_fail_26.png",
             "TVL_willy_powerup_icarus_tier_1_swim_04.png", "TVL_najib_stunned_08.png", "TVL_Flag_Green_Day04.png",
             "TVL_card_poof_12.png", "TVL_director_grandiose_trans_head_05.png", "TVL_emptyPixel.png" }) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST(FrameList, ReadsANameListAndReportsAMissingOne)
{
    tvtest::TempDir dir;
    // This input covers a header comment, a blank line, leading spaces and a trailing comment,
    // plus a name that is commented out entirely and must not be read.
    const std::string file = dir.write("plain.txt", "# header\nTVL_a.png\n\n  TVL_b.png   # why\n# TVL_c.png\n");
    std::set<std::string> names;
    ASSERT_TRUE(resgen::readNameList(file, names));
    EXPECT_EQ(names, (std::set<std::string> { "TVL_a.png", "TVL_b.png" }));
    // A missing file returns false; what is left in names afterwards is not checked.
    EXPECT_FALSE(resgen::readNameList(dir.path() / "missing.txt", names));
}

} // namespace
