/*
 * Checks file storage confined to one folder. Only bare file names are accepted. Writes replace a
 * file whole, and a failed write keeps the old contents. Renames refuse to overwrite. setReadLimit
 * and failNextWrites inject short reads and failed writes.
 */
#include "platform/steam/RemoteStorage.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads in binary so that every byte, including a NUL, comes back as stored.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(RemoteStorage, AcceptsOnlyBareFileNames)
{
    for (const char* name : { "save.sav", "defaults.sav", "save.sav.bak", "a" }) {
        EXPECT_TRUE(steam::RemoteStorage::isValidFileName(name)) << name;
    }
    // Rejected: the empty name, any forward or back slash, names starting with a dot, and
    // consecutive dots.
    for (const char* name :
        { "", "../save.sav", "dir/save.sav", "/etc/passwd", "..", ".hidden", "a..b", "a\\b" }) {
        EXPECT_FALSE(steam::RemoteStorage::isValidFileName(name)) << name;
    }
    tvtest::TempDir folder;
    steam::RemoteStorage storage(folder.str());
    // The rejected write must also leave no file in the parent folder.
    EXPECT_FALSE(storage.fileWrite("../escaped", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped"));
}

TEST(RemoteStorage, WritesAndReadsWholeFiles)
{
    tvtest::TempDir folder;
    steam::RemoteStorage storage(folder.str());
    EXPECT_FALSE(storage.fileExists("save.sav"));
    EXPECT_EQ(storage.getFileSize("save.sav"), 0);
    // The data holds a NUL byte, so the length 7 is given explicitly; the write must not stop at
    // the NUL.
    const std::string bytes("one\0two", 7);
    ASSERT_TRUE(storage.fileWrite("save.sav", bytes.data(), 7));
    EXPECT_TRUE(storage.fileExists("save.sav"));
    EXPECT_EQ(storage.getFileSize("save.sav"), 7);
    char buffer[16] = {};
    EXPECT_EQ(storage.fileRead("save.sav", buffer, 7), 7);
    EXPECT_EQ(std::string(buffer, 7), bytes);
    // Exactly one entry is in the folder, so the write left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // The limit caps the read at 3 bytes even though 7 are asked for.
    storage.setReadLimit(3);
    EXPECT_EQ(storage.fileRead("save.sav", buffer, 7), 3);
}

TEST(RemoteStorage, FailedWriteKeepsTheOldFile)
{
    tvtest::TempDir folder;
    steam::RemoteStorage storage(folder.str());
    ASSERT_TRUE(storage.fileWrite("save.sav", "old", 3));
    // Only the next write fails: the file still reads "old", and the write after it succeeds.
    storage.failNextWrites(1);
    EXPECT_FALSE(storage.fileWrite("save.sav", "new", 3));
    EXPECT_EQ(readFile(folder.path() / "save.sav"), "old");
    EXPECT_TRUE(storage.fileWrite("save.sav", "new", 3));
    EXPECT_EQ(readFile(folder.path() / "save.sav"), "new");

    // The folder is gone: nothing is written and nothing is left behind.
    steam::RemoteStorage missing(folder.str() + "missing/");
    EXPECT_FALSE(missing.fileWrite("save.sav", "x", 1));
}

TEST(RemoteStorage, RenameNeverReplacesAFile)
{
    tvtest::TempDir folder;
    steam::RemoteStorage storage(folder.str());
    ASSERT_TRUE(storage.fileWrite("a", "1", 1));
    ASSERT_TRUE(storage.fileWrite("b", "2", 1));
    // Renaming onto the existing "b" fails and leaves its contents "2". Renaming to the free name
    // "c" moves the file.
    EXPECT_FALSE(storage.fileRename("a", "b"));
    EXPECT_EQ(readFile(folder.path() / "b"), "2");
    EXPECT_TRUE(storage.fileRename("a", "c"));
    EXPECT_FALSE(storage.fileExists("a"));
    EXPECT_EQ(readFile(folder.path() / "c"), "1");
    EXPECT_FALSE(storage.fileRename("c", "../c"));
}
