/*
 * Bakes a font from the system DejaVu folder into a temporary output folder, then checks the text
 * .fnt for its header lines and chosen characters and that its PNG page exists. A second test
 * checks that a missing glyph or a missing face fails without writing a .fnt.
 */
#include "tools/resgen/FontBaker.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The tests depend on DejaVu fonts being installed at this fixed path.
const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu";

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FontBaker, WritesTheTextFormatWithItsPageBeside)
{
    tvtest::TempDir dir;
    const resgen::OutputFolder output(dir.path());
    // Ranges 'A'..'C' and 0x416..0x416 give four characters, hence "chars count=4". 'B' is id 66
    // and 0x416 is id 1046.
    ASSERT_TRUE(resgen::FontBaker(kFontFolder, output).bake({ "TVL_test", "DejaVuSans.ttf", 10 }, { { 'A', 'C' }, { 0x416, 0x416 } }));
    const std::string fnt = contents(dir.path() / "fonts/TVL_test.fnt");
    // rfind with position 0 only matches at the start, so this asserts the file begins with the
    // info line.
    EXPECT_EQ(fnt.rfind("info face=\"DejaVu Sans\" size=10 ", 0), 0u) << fnt;
    EXPECT_NE(fnt.find("\ncommon lineHeight="), std::string::npos);
    EXPECT_NE(fnt.find("\npage id=0 file=\"TVL_test.png\"\n"), std::string::npos);
    EXPECT_NE(fnt.find("\nchars count=4\n"), std::string::npos);
    EXPECT_NE(fnt.find("\nchar id=66 x="), std::string::npos);
    EXPECT_NE(fnt.find("\nchar id=1046 x="), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "fonts/TVL_test.png"));
}

TEST(FontBaker, FailsOnACharacterTheFaceLacksAndOnAMissingFace)
{
    tvtest::TempDir dir;
    const resgen::OutputFolder output(dir.path());
    const resgen::FontBaker baker(kFontFolder, output);
    // A private-use code point: DejaVu draws nothing there.
    EXPECT_FALSE(baker.bake({ "TVL_test", "DejaVuSans.ttf", 10 }, { { 0xE000, 0xE000 } }));
    EXPECT_FALSE(baker.bake({ "TVL_test", "NoSuchFace.ttf", 10 }, { { 'A', 'A' } }));
    // Neither failing bake left a .fnt behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "fonts/TVL_test.fnt"));
}

} // namespace
