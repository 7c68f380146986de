/*
 * Covers the layer beneath the data parsers. xorScramble combines bytes with a repeating key,
 * readScrambledDataFile reads a file and undoes the scramble, and loadDataFile reads a file and
 * hands its text to a parser. A file that is missing, empty, too large or not a regular file gives
 * one log line with the reason, and the parser is not called. The last test compares the reader's
 * output with the JSON the build's packing tool started from.
 */
#include "game/app/data/dzScrambledDataFile.h"

#include "game/app/data/dzCartDefinition.h"
#include "tests/game/app/data/DataTestSupport.h"
#include "engine/foundation/io/ResourceText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

engine::Data dataOf(const std::string& bytes)
{
    engine::Data data;
    // Copies the string's bytes, embedded zeros included, into an engine::Data.
    data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return data;
}

std::string bytesOf(const engine::Data& data)
{
    // A null Data reads as an empty string.
    return data.isNull() ? std::string()
                         : std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(XorScrambleTest, RepeatsTheKeyAndUndoesItself)
{
    // XOR with zero bytes gives the key itself, so seven zeros show the three-character key
    // repeated: abcabca, replacing the nine old bytes.
    const engine::Data zeros = dataOf(std::string(7, '\0'));
    engine::Data out = dataOf("old bytes");
    xorScramble(zeros, out, "abc");
    EXPECT_EQ(bytesOf(out), "abcabca");

    const std::string plain = "{\"a\": [1, 2]}";
    engine::Data scrambled;
    xorScramble(dataOf(plain), scrambled, "key");
    EXPECT_NE(bytesOf(scrambled), plain);
    engine::Data back;
    xorScramble(scrambled, back, "key");
    EXPECT_EQ(bytesOf(back), plain);

    // A null input makes the output null, discarding the bytes out held.
    xorScramble(engine::Data(), out, "abc");
    EXPECT_TRUE(out.isNull());
}

TEST(XorScrambleTest, TheDataKeyHas25CharactersAndPosition25StartsItAgain)
{
    const std::string& key = dataFileKey();
    ASSERT_EQ(key.size(), 25u);
    engine::Data out;
    // 26 zero bytes give the key followed by its first character, so byte 25 wraps back to key
    // position 0.
    xorScramble(dataOf(std::string(26, '\0')), out, key);
    EXPECT_EQ(bytesOf(out), key + key[0]);
}

TEST(ReadScrambledDataFileTest, GivesEveryByteOfTheFileUnscrambled)
{
    tvtest::TempDir dir;
    // The explicit length keeps the embedded zero and the tail, so a byte after a zero must come
    // back too.
    const std::string plain("{\"x\": 1}\0tail", 13);
    EXPECT_EQ(readScrambledDataFile(dir.write("TVL_x.dat", tvtest::scrambleWithDataKey(plain))), plain);
    EXPECT_EQ(readScrambledDataFile(dir.write("TVL_empty.dat", "")), "");
    // A missing file and an empty file both read as empty text.
    EXPECT_EQ(readScrambledDataFile(dir.str() + "TVL_missing.dat"), "");
}

// A data file that gives no text is reported once, with the reason, and the
// parser is not reached.
TEST(ReadScrambledDataFileTest, AFileThatGivesNoTextIsOneLineWithItsReason)
{
    tvtest::TempDir dir;
    const std::string tooLarge = dir.write("TVL_large.dat", "");
    // One byte past the limit; resize_file gives the size without writing any content.
    std::filesystem::resize_file(tooLarge, engine::kMaxResourceTextBytes + 1);
    std::filesystem::create_directories(dir.path() / "TVL_dir.dat");
    const struct {
        std::string path;
        std::string reason;
    } rows[] = {
        { tooLarge, "is 1048577 bytes, more than the 1048576 it may have; not read" },
        { dir.str() + "TVL_missing.dat", "TVL_missing.dat': does not exist" },
        { dir.write("TVL_empty.dat", ""), "data file '" + dir.str() + "TVL_empty.dat': empty" },
        { dir.str() + "TVL_dir.dat", "TVL_dir.dat': not a regular file" },
    };
    for (const auto& row : rows) {
        tvtest::LogCapture log;
        // A marker entry that must still be alone afterwards, showing the parser changed nothing.
        dzCartTable carts{ { kDzTrapTypeNone, dzCartDefinition{} } };
        EXPECT_FALSE(loadDataFile(row.path, parseCartsData, carts)) << row.path;
        EXPECT_EQ(carts.size(), 1u) << row.path;
        ASSERT_EQ(log.lines.size(), 1u) << row.path << (log.lines.empty() ? "" : "\n" + log.lines.back());
        EXPECT_NE(log.lines[0].find(row.reason), std::string::npos) << log.lines[0];
    }
}

// The build's packing tool and the game's reader agree.
TEST(ReadScrambledDataFileTest, ReadsWhatThePackingToolWrote)
{
    const std::string packed = TV_PACKED_FIXTURES_DIR "TVL_carts.dat";
    const std::string source = readFile(TV_DATA_FIXTURES_DIR "TVL_carts.json");
    ASSERT_FALSE(source.empty());
    // The packed file must differ from its source, so the equality below shows the bytes were
    // unscrambled.
    EXPECT_NE(readFile(packed), source);
    EXPECT_EQ(readScrambledDataFile(packed), source);

    dzCartTable carts;
    // The unscrambled fixture also has to parse, giving the two carts checked next.
    ASSERT_TRUE(loadDataFile(packed, parseCartsData, carts));
    EXPECT_EQ(carts.size(), 2u);
}

} // namespace
