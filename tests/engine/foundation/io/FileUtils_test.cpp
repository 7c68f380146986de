/*
 * Tests the FileUtils singleton. The fixture destroys it and creates it again around each test, so
 * search paths, caches and the lookup dictionary start fresh. Covered are the normalising of
 * search paths and resolution orders, the cached lookup of full paths and its reset, filename
 * aliasing, and whole-file and zip reads, including the logged reasons for refusals. Last come the
 * environment variables that choose the writable path. TempDir supplies a scratch tree, and
 * LogCapture collects the log lines written during a read.
 */
#include "engine/foundation/io/FileUtils.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "tests/support/HostileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Data;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the life of the object.
class EnvOverride {
public:
    // The previous value is saved only if the variable was set, so the destructor can either
    // restore it or unset it. Nested overrides undo in reverse order as their scopes end.
    EnvOverride(const char* name, const char* value)
        : _name(name)
    {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride()
    {
        if (_old) {
            setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    std::optional<std::string> _old;
};

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Destroying first means getInstance builds a new object rather than reusing one left by
        // an earlier test.
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
        root = files->getDefaultResourceRootPath();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    FileUtils* files = nullptr;
    std::string root;
    tvtest::TempDir temp;
};

} // namespace

TEST_F(FileUtilsTest, StartsWithTheWorkingDirectoryAsRoot)
{
    // The root is the working directory in forward-slash form, with a trailing slash. At start the
    // root is the only search path, and the resolution order holds a single empty entry.
    EXPECT_EQ(root, fs::current_path().generic_string() + "/");
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{root});
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>{""});
    EXPECT_EQ(FileUtils::getInstance(), files);
}

TEST_F(FileUtilsTest, SearchPathsPutTheRootLast)
{
    // Relative entries are prefixed with the root and given a trailing slash, and the root is
    // appended last. When the root is listed explicitly it keeps its position and is not added
    // again. Absolute entries stay as they are.
    files->setSearchPaths({"Resources/", "balancing"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "Resources/", root + "balancing/", root}));

    files->setSearchPaths({root, "Resources/"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root, root + "Resources/"}));

    files->setSearchPaths({"/abs/dir"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/abs/dir/", root}));

    files->setSearchPaths({});
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{root});
}

TEST_F(FileUtilsTest, ResolutionOrderKeepsTheEmptyDirectoryLast)
{
    // Entries gain a trailing slash, and the empty entry is appended last unless the list already
    // has one.
    files->setSearchResolutionsOrder({"hd", "sd/"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", "sd/", ""}));
    files->setSearchResolutionsOrder({"", "hd"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"", "hd/"}));
    // Passing true puts "x/" at the front. Adding "" appends a second empty entry, so duplicates
    // are allowed here.
    files->addSearchResolutionsOrder("x", true);
    files->addSearchResolutionsOrder("");
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"x/", "", "hd/", ""}));
}

TEST_F(FileUtilsTest, EarlierSearchPathWinsAndIsCached)
{
    const std::string first = temp.write("a/data.json", "first");
    const std::string second = temp.write("b/data.json", "second");
    files->setSearchPaths({temp.str() + "a", temp.str() + "b"});

    EXPECT_EQ(files->fullPathForFilename("data.json"), first);
    fs::remove(first);
    // Answered from the cache although the file is gone.
    EXPECT_EQ(files->fullPathForFilename("data.json"), first);
    EXPECT_TRUE(files->isFileExist("data.json"));

    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("data.json"), second);

    fs::remove(second);
    // Setting the search paths again must drop the cached answer. Otherwise the removed second
    // file would still be returned instead of the bare name.
    files->setSearchPaths({temp.str() + "a", temp.str() + "b"});
    EXPECT_EQ(files->fullPathForFilename("data.json"), "data.json");
    EXPECT_FALSE(files->isFileExist("data.json"));
}

TEST_F(FileUtilsTest, ResolutionDirectoriesAndDirectoryParts)
{
    const std::string hd = temp.write("res/sub/hd/img.png", "hd");
    const std::string plain = temp.write("res/sub/img.png", "plain");
    files->setSearchPaths({temp.str() + "res"});
    // A name with a directory part is searched as search path + directory + resolution directory +
    // file name, so with "hd" the lookup tries res/sub/hd/img.png first.
    EXPECT_EQ(files->fullPathForFilename("sub/img.png"), plain);

    files->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files->fullPathForFilename("sub/img.png"), hd);
    EXPECT_EQ(files->getPathForFilename("sub/img.png", "hd/", temp.str() + "res/"), hd);
    EXPECT_EQ(files->getPathForFilename("sub/none.png", "hd/", temp.str() + "res/"), "");
    EXPECT_EQ(files->getFullPathForDirectoryAndFilename(temp.str() + "res/sub", "img.png"), plain);

    // Names written with Windows separators find the same files.
    EXPECT_EQ(files->fullPathForFilename("sub\\img.png"), hd);
    EXPECT_EQ(files->getFullPathForDirectoryAndFilename(temp.str() + "res\\sub", "hd\\img.png"), hd);
}

TEST_F(FileUtilsTest, ExistenceRules)
{
    const std::string file = temp.write("res/file.txt", "x");
    fs::create_directories(temp.path() / "res" / "folder");
    files->setSearchPaths({temp.str() + "res"});

    EXPECT_TRUE(files->isFileExist("file.txt"));
    EXPECT_TRUE(files->isFileExist(file));
    // Directories do not count as files, neither by name nor by full path.
    EXPECT_FALSE(files->isFileExist("folder"));
    EXPECT_FALSE(files->isFileExist(temp.str() + "res/folder"));
    EXPECT_FALSE(files->isFileExist(""));
    EXPECT_FALSE(files->isFileExistInternal(""));
    EXPECT_EQ(files->fullPathForFilename("folder"), "folder");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    // A missing absolute path comes back unchanged, as a missing relative name does.
    EXPECT_EQ(files->fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_TRUE(files->isAbsolutePath("/x"));
    EXPECT_FALSE(files->isAbsolutePath("x/y"));
    // A drive-letter path is not absolute here.
    EXPECT_FALSE(files->isAbsolutePath("C:/x"));
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesButCachesTheRequestedName)
{
    const std::string real = temp.write("res/real.png", "x");
    files->setSearchPaths({temp.str() + "res"});
    ValueMap lookup;
    lookup["alias.png"] = Value("real.png");
    files->setFilenameLookupDictionary(lookup);

    EXPECT_EQ(files->getNewFilename("alias.png"), "real.png");
    EXPECT_EQ(files->getNewFilename("other.png"), "other.png");
    EXPECT_EQ(files->fullPathForFilename("alias.png"), real);
    fs::remove(real);
    // The cache is keyed by the requested name: the alias still reports its cached path after the
    // file is removed, while the real name is searched again and fails.
    EXPECT_TRUE(files->isFileExist("alias.png"));
    EXPECT_FALSE(files->isFileExist("real.png"));

    EXPECT_EQ(files->fullPathFromRelativeFile("alias.png", "/sheets/a.plist"), "/sheets/real.png");
    // Without a directory in the relative file, the name comes back on its own.
    EXPECT_EQ(files->fullPathFromRelativeFile("x.png", "a.plist"), "x.png");
}

TEST_F(FileUtilsTest, LoadsALookupDictionaryOfVersionOne)
{
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>metadata</key><dict><key>version</key><integer>%d</integer></dict>
  <key>filenames</key><dict><key>a.png</key><string>b.png</string></dict>
</dict></plist>)";
    char text[512];
    std::snprintf(text, sizeof(text), plist, 2);
    // Only a dictionary whose metadata version is 1 is taken, so version 2 leaves the name
    // unmapped.
    files->loadFilenameLookupDictionaryFromFile(temp.write("v2.plist", text));
    EXPECT_EQ(files->getNewFilename("a.png"), "a.png");

    std::snprintf(text, sizeof(text), plist, 1);
    files->loadFilenameLookupDictionaryFromFile(temp.write("v1.plist", text));
    EXPECT_EQ(files->getNewFilename("a.png"), "b.png");

    // A missing file keeps the dictionary that was loaded before.
    files->loadFilenameLookupDictionaryFromFile(temp.str() + "missing.plist");
    EXPECT_EQ(files->getNewFilename("a.png"), "b.png");
}

TEST_F(FileUtilsTest, WholeFileReads)
{
    files->setSearchPaths({temp.str()});
    temp.write("empty.bin", "");
    temp.write("zero.txt", std::string("ab\0cd", 5));
    fs::create_directories(temp.path() / "dir");

    // An empty file yields null Data, not a zero-length buffer.
    EXPECT_TRUE(files->getDataFromFile("empty.bin").isNull());
    EXPECT_EQ(files->getStringFromFile("empty.bin"), "");

    // The string read stops at the embedded NUL, while the Data read below keeps all five bytes.
    EXPECT_EQ(files->getStringFromFile("zero.txt"), "ab");
    const Data data = files->getDataFromFile("zero.txt");
    ASSERT_EQ(data.getSize(), 5);
    EXPECT_EQ(std::memcmp(data.getBytes(), "ab\0cd", 5), 0);

    {
        // Each refusal names its reason.
        const struct {
            std::string name;
            const char* reason;
        } refusals[] = {
            { temp.str() + "missing.bin", "does not exist" },
            { temp.str() + "empty.bin/inner", "does not exist" },
            { temp.str() + "dir", "not a regular file" },
        };
        for (const auto& refusal : refusals) {
            tvtest::LogCapture log;
            EXPECT_TRUE(files->getDataFromFile(refusal.name).isNull()) << refusal.name;
            ASSERT_EQ(log.lines.size(), 1u) << refusal.name;
            // Each refusal writes exactly one line, with the reason after the quoted name.
            EXPECT_NE(log.lines[0].find(std::string("': ") + refusal.reason), std::string::npos) << log.lines[0];
        }
    }
    for (const char* name : {"missing.bin", "dir", ""}) {
        EXPECT_TRUE(files->getDataFromFile(name).isNull()) << name;
        EXPECT_EQ(files->getDataFromFile(name).getBytes(), nullptr) << name;
        EXPECT_EQ(files->getStringFromFile(name), "") << name;
        std::ptrdiff_t size = 99;
        // On failure getFileData returns null and resets the size to 0, overwriting the 99.
        EXPECT_EQ(files->getFileData(name, "rb", &size), nullptr) << name;
        EXPECT_EQ(size, 0) << name;
    }

    std::ptrdiff_t size = 0;
    // The buffer is allocated for the caller to free. Even in text mode all five bytes, the NUL
    // among them, come back.
    unsigned char* bytes = files->getFileData("zero.txt", "rt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::memcmp(bytes, "ab\0cd", 5), 0);
    std::free(bytes);
}

// A file's name (a .fnt page's, say) is file text: the line about it shows it
// escaped.
TEST_F(FileUtilsTest, ALineAboutAFileShowsItsNameEscaped)
{
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        fs::create_directories(temp.path() / ("page" + text.raw + ".png"));
        tvtest::LogCapture log;
        EXPECT_TRUE(files->getDataFromFile(temp.str() + "page" + text.raw + ".png").isNull()) << text.what;
        // The raw name holds hostile text, but the line must show it in its escaped form, exactly
        // once.
        EXPECT_EQ(
            log.count("cannot open '" + temp.str() + "page" + text.logged + ".png': not a regular file"), 1)
            << text.what;
    }
}

TEST_F(FileUtilsTest, ReadsZipMembers)
{
    const std::string archive = temp.str() + "pack.zip";
    // A real deflated archive is built with minizip, so the read goes through decompression of
    // 3000 bytes.
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const std::string contents(3000, 'z');
    ASSERT_EQ(zipOpenNewFileInZip(zip, "dir/Member.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    const std::string garbage = temp.write("garbage.zip", "PK not really a zip archive");

    std::ptrdiff_t size = 0;
    unsigned char* bytes = files->getFileDataFromZip(archive, "dir/Member.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(size)), contents);
    std::free(bytes);

    // The failures cover a member name differing only in case, a missing member, an empty archive
    // path, a missing archive and a file that is not a zip archive.
    const std::pair<std::string, std::string> failures[] = {
        {archive, "dir/member.txt"}, {archive, "none"}, {"", "dir/Member.txt"},
        {temp.str() + "missing.zip", "dir/Member.txt"}, {garbage, "dir/Member.txt"},
    };
    for (const auto& [path, member] : failures) {
        size = 99;
        EXPECT_EQ(files->getFileDataFromZip(path, member, &size), nullptr) << path << " " << member;
        EXPECT_EQ(size, 0);
    }
}

TEST_F(FileUtilsTest, WritablePathFollowsTheEnvironment)
{
    const std::string base = temp.str();
    {
        EnvOverride data("TOVSHOLT_DATA_DIR", (base + "override").c_str());
        // TOVSHOLT_DATA_DIR takes priority, is given a trailing slash, and the directory is
        // created.
        EXPECT_EQ(files->getWritablePath(), base + "override/");
        EXPECT_TRUE(fs::is_directory(base + "override"));
    }
    EnvOverride data("TOVSHOLT_DATA_DIR", nullptr);
    EnvOverride home("HOME", (base + "home").c_str());
    {
        EnvOverride xdg("XDG_DATA_HOME", (base + "xdg").c_str());
        // With the override unset, an absolute XDG_DATA_HOME is used with the tovsholt folder
        // added, and that folder is created.
        EXPECT_EQ(files->getWritablePath(), base + "xdg/tovsholt/");
        EXPECT_TRUE(fs::is_directory(base + "xdg/tovsholt"));
    }
    {
        EnvOverride xdg("XDG_DATA_HOME", "relative/ignored");
        // A relative XDG_DATA_HOME is ignored, and the path falls back to
        // HOME/.local/share/tovsholt.
        EXPECT_EQ(files->getWritablePath(), base + "home/.local/share/tovsholt/");
    }
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(files->getWritablePath(), base + "home/.local/share/tovsholt/");
    EXPECT_TRUE(fs::is_directory(base + "home/.local/share/tovsholt"));
}

TEST_F(FileUtilsTest, PopupNotifyFlag)
{
    // Popup notification starts out switched on.
    EXPECT_TRUE(files->isPopupNotify());
    files->setPopupNotify(false);
    EXPECT_FALSE(files->isPopupNotify());
    files->setPopupNotify(true);
}
