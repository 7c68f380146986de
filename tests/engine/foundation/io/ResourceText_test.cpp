/*
 * Checks that resource reads refuse any file over a byte cap without reading it and log its size,
 * while files at or under the cap load silently. FileUtils is reset and pointed at a fresh temp
 * directory before the files are made. The log capture starts only after that setup, so just the
 * read calls are counted.
 */
#include "engine/foundation/io/ResourceText.h"

#include "engine/foundation/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ResourceText, FilesBeyondTheCapAreRefusedUnreadWithTheirSize)
{
    engine::FileUtils::destroyInstance();
    tvtest::TempDir temp;
    engine::FileUtils::getInstance()->setSearchPaths({ temp.str() });
    temp.write("text.txt", "hello");
    // Sparse files: only a read would make them cost memory.
    temp.write("at_cap.bin", "");
    fs::resize_file(temp.path() / "at_cap.bin", engine::kMaxResourceTextBytes);
    temp.write("huge.srt", "1");
    fs::resize_file(temp.path() / "huge.srt", std::uintmax_t(1) << 30);

    tvtest::LogCapture log;
    EXPECT_EQ(engine::readResourceText("text.txt"), "hello");
    EXPECT_EQ(engine::readResourceData("at_cap.bin").getSize(),
        static_cast<std::int32_t>(engine::kMaxResourceTextBytes));
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(engine::readResourceText("huge.srt"), "");
    // A cap one below the file's size turns the at-cap file into an over-cap one, so the limit is
    // inclusive: a size equal to the cap loads, and one byte more is refused.
    EXPECT_TRUE(engine::readResourceData("at_cap.bin", engine::kMaxResourceTextBytes - 1).isNull());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("huge.srt' is 1073741824 bytes, more than the 1048576 it may have; not read"),
        std::string::npos)
        << log.lines[0];
    engine::FileUtils::destroyInstance();
}

} // namespace
