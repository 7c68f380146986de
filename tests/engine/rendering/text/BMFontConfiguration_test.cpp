/*
 * Tests BMFontConfiguration's reading of bitmap-font descriptor files in the text form and the
 * binary form, together with the loadFntConfiguration cache keyed by path. Files are written into
 * a temporary folder; teardown purges FontFNT's cached data and drains the autorelease pool so
 * each test starts from an empty cache. The cases check that both forms describe the same font,
 * how missing or malformed fields fall back to zero, that file text and names are escaped in log
 * lines, that binary reads stay within block and file bounds for every truncation length, and that
 * the cache does not treat different spellings of one path as the same key.
 */
#include "engine/rendering/text/BMFontConfiguration.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/text/FontFNT.h"
#include "tests/engine/rendering/text/TextTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;

class BMFontConfigurationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        FontFNT::purgeCachedData();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    tvtest::TempDir _dir;
};

// A linear search of the definitions; the null it returns for an absent id is what callers assert
// against.
const BMFontDef* findDef(const BMFontConfiguration* config, uint32_t id)
{
    for (const BMFontDef& def : config->getFontDefs()) {
        if (def.charID == id) {
            return &def;
        }
    }
    return nullptr;
}

// What the text and binary forms must agree on.
void expectTestFont(const BMFontConfiguration* config, const std::string& folder)
{
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 20);
    EXPECT_EQ(config->getPadding().top, 1);
    EXPECT_EQ(config->getPadding().right, 2);
    EXPECT_EQ(config->getPadding().bottom, 3);
    EXPECT_EQ(config->getPadding().left, 4);
    // The page file named inside the descriptor is resolved against the folder holding the .fnt
    // file.
    EXPECT_EQ(config->getAtlasName(), folder + "test_0.png");
    const BMFontDef* v = findDef(config, 'V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rect.origin.x, 8.0f);
    EXPECT_EQ(v->rect.size.width, 8.0f);
    EXPECT_EQ(v->rect.size.height, 16.0f);
    EXPECT_EQ(v->xOffset, 1);
    EXPECT_EQ(v->yOffset, 2);
    EXPECT_EQ(v->xAdvance, 10);
    EXPECT_EQ(config->getCharacterSet()->count('A'), 1u);
    ASSERT_EQ(config->getKerningDictionary().size(), 1u);
    // kerningKey combines the two character codes into the dictionary key; the pair A, V carries
    // -2.
    EXPECT_EQ(config->getKerningDictionary().at(BMFontConfiguration::kerningKey('A', 'V')), -2);
}

TEST_F(BMFontConfigurationTest, TextAndBinaryFormsGiveTheSameFont)
{
    const std::string text = tvtest::writeTestFont(_dir, "fonts/test.fnt");
    const std::string binary = _dir.write("fonts/binary.fnt", tvtest::testFntBinary());
    expectTestFont(BMFontConfiguration::create(text), _dir.str() + "fonts/");
    expectTestFont(BMFontConfiguration::create(binary), _dir.str() + "fonts/");
}

TEST_F(BMFontConfigurationTest, MissingOrEmptyFileGivesNull)
{
    EXPECT_EQ(BMFontConfiguration::create(_dir.str() + "none.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::create(_dir.write("empty.fnt", "")), nullptr);
    // The cached loader gives null for a missing file too, rather than caching a failure.
    EXPECT_EQ(loadFntConfiguration(_dir.str() + "none.fnt"), nullptr);
}

TEST_F(BMFontConfigurationTest, TextWithoutKnownLinesStillParses)
{
    const BMFontConfiguration* config = BMFontConfiguration::create(_dir.write("odd.fnt", "hello\nworld\n"));
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->getFontDefs().empty());
    // Lines with unknown tags are skipped, so the result is an empty but valid font.
    EXPECT_TRUE(config->getCharacterSet()->empty());
}

TEST_F(BMFontConfigurationTest, MissingKeyReadsAsZeroWithoutTouchingOtherFields)
{
    const BMFontConfiguration* config = BMFontConfiguration::create(_dir.write("short.fnt",
        "common lineHeight=18\n"
        "char id=65 x=3 y=4 width=5 height=6 xoffset=1 yoffset=2\n"
        "char id=66 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=7\n"
        "char id=67 x=abc\n"
        "kerning first=65 amount=3\n"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 18);
    ASSERT_EQ(config->getFontDefs().size(), 3u);
    const BMFontDef* a = findDef(config, 'A');
    ASSERT_NE(a, nullptr);
    // The line for A has no xadvance, which reads as 0 while the keys that are present keep their
    // values.
    EXPECT_EQ(a->xAdvance, 0);
    EXPECT_EQ(a->rect.origin.x, 3.0f);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(findDef(config, 'B')->xAdvance, 7);
    // "x=abc" is not a number and reads as 0.
    EXPECT_EQ(findDef(config, 'C')->rect.origin.x, 0.0f);
    // The kerning line lacks "second=", so the pair is stored with 0 as its second code.
    EXPECT_EQ(config->getKerningDictionary().at(BMFontConfiguration::kerningKey('A', 0)), 3);
}

// The file's own text and its name reach the log escaped, so a control
// sequence in either never drives the terminal (an OSC ended by BEL sets its
// title, the 8-bit CSI moves the cursor), and a backslash shows doubled once.
TEST_F(BMFontConfigurationTest, FileTextAndNamesInLogLinesAreEscaped)
{
    const std::string hostile = "x\x1b]0;owned\x07\xc2\x9b"
                                "2J\\";
    // The expected text is the same string with each control byte written as a backslash escape
    // and the trailing backslash doubled.
    const std::string escaped = "x\\x1b]0;owned\\x07\\xc2\\x9b2J\\\\";
    const std::string name = hostile + ".fnt";
    const std::string quotedName = "'" + _dir.str() + escaped + ".fnt'";
    const struct {
        const char* what;
        std::string file;
        // An empty text means the case expects a missing file, so nothing is written.
        std::string text; // none: the file is missing
        std::string logged;
    } cases[] = {
        { "padding", "a.fnt", "info face=\"x\" padding=" + hostile + "\n",
            "padding '" + escaped + "' needs four numbers" },
        { "a number", "a.fnt", "common lineHeight=" + hostile + "\n",
            "'lineHeight=" + escaped + "' is not a number" },
        { "name, key missing", name, "char id=65\n", quotedName + " line 1 has no 'x=' key" },
        { "name, number", name, "common lineHeight=z\n",
            quotedName + " line 1: 'lineHeight=z' is not a number" },
        { "name, padding", name, "info face=\"x\" padding=1\n",
            quotedName + " line 1: padding '1' needs four" },
        { "name, page without a file", name, "page id=0 file=none\n",
            quotedName + " line 1: page line has no quoted file name" },
        { "name, binary block too long", name, std::string("BMF\x03\x01\xff\x00\x00\x00", 9),
            quotedName + ": block of type 1 claims 255 bytes" },
        { "name of a missing file", name, "", "cannot read " + quotedName },
    };
    for (const auto& c : cases) {
        // Only cases with text write a file; the missing-file case builds the path alone.
        const std::string path = c.text.empty() ? _dir.str() + c.file : _dir.write(c.file, c.text);
        tvtest::LogCapture log;
        BMFontConfiguration::create(path);
        // The expected message must appear exactly once, whichever of the file's text or its name
        // holds the hostile bytes.
        EXPECT_EQ(log.count(c.logged), 1) << c.what << ": " << ::testing::PrintToString(log.lines);
        for (const std::string& line : log.lines) {
            // The last byte of each line is skipped; every other byte must be printable, and DEL
            // and 0x9b are refused explicitly.
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const auto byte = static_cast<unsigned char>(line[i]);
                EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && byte != 0x9b) << c.what << ": " << line;
            }
        }
        // Purging and deleting each file keeps an earlier result from being served again for the
        // reused names.
        FontFNT::purgeCachedData();
        std::filesystem::remove(path);
    }
}

TEST_F(BMFontConfigurationTest, KeysMatchWholeWordsOnly)
{
    // "x=" must not be read out of "xoffset=" or "scaleX=".
    const BMFontConfiguration* config = BMFontConfiguration::create(
        _dir.write("order.fnt", "char id=65 xoffset=4 yoffset=5 xadvance=9 width=1 height=1 y=7 x=2\n"));
    ASSERT_NE(config, nullptr);
    const BMFontDef* a = findDef(config, 'A');
    EXPECT_EQ(a->rect.origin.x, 2.0f);
    EXPECT_EQ(a->rect.origin.y, 7.0f);
    EXPECT_EQ(a->xOffset, 4);
}

TEST_F(BMFontConfigurationTest, BinaryReadsStayInsideBlocksAndFile)
{
    // A page name without its terminating zero ends at the block, and a block
    // claiming more bytes than the file holds stops the reading.
    const std::string name = "p.png";
    std::vector<uint8_t> common;
    tvtest::BinaryFnt::put16(common, 24);
    // A common block holding only the 16-bit line height, a page name with no zero terminator, and
    // one char record.
    const std::string truncated = tvtest::BinaryFnt()
                                      .block(2, common)
                                      .block(3, std::vector<uint8_t>(name.begin(), name.end()))
                                      .block(4, tvtest::charRecord('A', 1, 2, 3, 4, 0, 0, 5))
                                      .str()
        + std::string("\x04\xff\xff\x00\x00", 5) + std::string(40, 'x');
    const BMFontConfiguration* config = BMFontConfiguration::create(_dir.write("fonts/cut.fnt", truncated));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 24);
    EXPECT_EQ(config->getAtlasName(), _dir.str() + "fonts/p.png");
    ASSERT_EQ(config->getFontDefs().size(), 1u);
    // Reading stops at that header, so only the one complete char record, with xAdvance 5,
    // survives.
    EXPECT_EQ(config->getFontDefs()[0].xAdvance, 5);
}

TEST_F(BMFontConfigurationTest, EveryTruncationOfABinaryFileParsesSafely)
{
    const std::string whole = tvtest::testFntBinary();
    // Each prefix from 3 bytes up to one byte short of the whole is written under its own name and
    // must give a config with no more than the 4 full definitions.
    for (size_t length = 3; length < whole.size(); ++length) {
        const BMFontConfiguration* config = BMFontConfiguration::create(
            _dir.write("cut/" + std::to_string(length) + ".fnt", whole.substr(0, length)));
        ASSERT_NE(config, nullptr) << length;
        EXPECT_LE(config->getFontDefs().size(), 4u);
    }
}

TEST_F(BMFontConfigurationTest, CacheKeysByPathAsWritten)
{
    const std::string path = tvtest::writeTestFont(_dir);
    BMFontConfiguration* first = loadFntConfiguration(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loadFntConfiguration(path), first);
    // The same file reached through a ".." component is a different cache key, so a second
    // configuration is built.
    const std::string otherSpelling = _dir.str() + "fonts/../fonts/test.fnt";
    BMFontConfiguration* other = loadFntConfiguration(otherSpelling);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
}

} // namespace
