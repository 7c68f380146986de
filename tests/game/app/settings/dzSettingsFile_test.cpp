/*
 * Exercises dzSettingsFile through dzSettingsManager on a temporary storefront folder. Plain files
 * hold JSON text. Secure files hold a hex MD5 of the text followed by the text, XORed with
 * settingsFileKey(), and keep a ".bak" copy that is refreshed on save. Loading sets damaged,
 * oversized or non-file entries aside under the next free ".corrupt-N" name, and a secure file
 * then continues from its copy. Saves pass through a ".tmp" name. Each test resets the manager and
 * adds the file again to act as a restart, then checks the bytes on disk.
 */
#include "game/app/settings/dzSettingsFile.h"

#include "game/app/settings/dzMd5.h"
#include "game/app/settings/dzSettingsFile_Steam.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/support/HostileEntry.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NonRootChild.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using tvtest::readBytes;
using tvtest::writeBytes;

namespace {

using SettingsFileTest = tvtest::StorefrontTest;

// The secure form, written out longhand: hex MD5 + text, XORed with the key.
std::string secureForm(const std::string& text, const std::string& digest)
{
    // The digest comes first, then the text. Byte i is XORed with key[i % n] for a key of n bytes,
    // so the key repeats over the whole string.
    std::string bytes = digest + text;
    const std::string& key = settingsFileKey();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

std::string secureForm(const std::string& text)
{
    // The correct digest of the text, as the game writes it.
    return secureForm(text, md5Hex(text));
}

// A JSON object holding `depth` nested arrays.
std::string nested(int depth)
{
    // For example, nested(2) gives {"a":[[]]} followed by a newline.
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[')
        + std::string(static_cast<std::size_t>(depth), ']') + "}\n";
}

std::string upperCase(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

TEST_F(SettingsFileTest, PlainFileRoundTripsItsExactBytes)
{
    dzSettingsFile::State loaded = dzSettingsFile::NotLoaded;
    dzSettingsFile* file = add("defaults.sav", false, &loaded);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(loaded, dzSettingsFile::Ready);
    EXPECT_TRUE(file->getRoot().isNull());
    // A new file exists only in memory until something saves it.
    EXPECT_FALSE(std::filesystem::exists(stored("defaults.sav")));

    file->setBool("musicOn", false, false);
    file->setString("language", "de", false);
    file->setInt("count", -3, true);
    // The third argument saves the whole document, including the two unsaved changes. Keys come
    // out sorted (count, language, musicOn), not in the order they were set, as compact JSON with
    // a trailing newline.
    EXPECT_EQ(readBytes(stored("defaults.sav")), "{\"count\":-3,\"language\":\"de\",\"musicOn\":false}\n");

    // Resetting the manager and adding the file again reads it back from disk, as a new run would.
    dzSettingsManager::resetInstance();
    file = add("defaults.sav", false);
    EXPECT_FALSE(file->getBool("musicOn", true));
    EXPECT_EQ(file->getString("language", ""), "de");
    EXPECT_EQ(file->getInt("count", 0), -3);
    // A key that was never set gives the default.
    EXPECT_TRUE(file->getBool("sfxOn", true));
}

TEST_F(SettingsFileTest, SecureFileMatchesTheGoldenFileMadeWithoutTheGame)
{
    // Made by fixtures/make_golden_save.py; a different settings key fails here.
    const std::string golden = readBytes(TV_SETTINGS_FIXTURES_DIR "save_golden.sav");
    ASSERT_FALSE(golden.empty());
    writeBytes(stored("save.sav"), golden);

    dzSettingsFile* file = add("save.sav", true);
    ASSERT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_EQ(file->getInt("total_currency", 0), 1250);
    EXPECT_EQ(file->getInt("clouds", 0), 2);
    EXPECT_EQ(file->getString("__version_code", ""), "0_1");
    // Quotes and backslashes come back as they were stored.
    EXPECT_EQ(file->getString("name", ""), "say \"hi\" \\ back");

    // Serializing the loaded values reproduces the golden bytes exactly, so reading and writing
    // preserve the format.
    EXPECT_EQ(file->serialize(), golden);
    file->save();
    EXPECT_EQ(readBytes(stored("save.sav")), golden);
    // A save of a secure file also writes its ".bak" copy with the same bytes.
    EXPECT_EQ(readBytes(stored("save.sav.bak")), golden);
}

TEST_F(SettingsFileTest, StoredTextsWithEscapesSurviveARoundTrip)
{
    const std::vector<std::string> texts
        = { "a \"quoted\" word", "back\\slash", "tab\there", "\\u0041", "ünïcødé" };
    for (bool secure : { false, true }) {
        dzSettingsManager::resetInstance();
        const std::string name = secure ? "save.sav" : "defaults.sav";
        dzSettingsFile* file = add(name, secure);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            file->setString("text" + std::to_string(i), texts[i], false);
        }
        file->save();
        dzSettingsManager::resetInstance();
        file = add(name, secure);
        ASSERT_EQ(file->getState(), dzSettingsFile::Ready) << name;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(file->getString("text" + std::to_string(i), ""), texts[i]) << name;
        }
    }
}

TEST_F(SettingsFileTest, GettersAnswerOnlyForTheirOwnKindOfValue)
{
    writeBytes(stored("defaults.sav"),
        R"({"real":2.0,"half":2.5,"text":"2","one":1,"flag":true,"huge":1e300,"big":4294967296,"neg":-7})");
    dzSettingsFile* file = add("defaults.sav", false);
    ASSERT_EQ(file->getState(), dzSettingsFile::Ready);
    // Whole and fractional reals both give an int: 2.0 and 2.5 each give 2.
    EXPECT_EQ(file->getInt("real", 9), 2);
    EXPECT_EQ(file->getInt("half", 9), 2);
    EXPECT_EQ(file->getInt("text", 9), 9);
    // 1e300 and 4294967296 (2^32) lie outside what getInt returns, so the default comes back.
    EXPECT_EQ(file->getInt("huge", 9), 9);
    EXPECT_EQ(file->getInt("big", 9), 9);
    EXPECT_EQ(file->getInt("neg", 9), -7);
    EXPECT_EQ(file->getInt("flag", 9), 9);
    // The number 1 is not a boolean, so getBool gives whichever default it is passed.
    EXPECT_TRUE(file->getBool("one", true));
    EXPECT_FALSE(file->getBool("one", false));
    EXPECT_TRUE(file->getBool("flag", false));
    EXPECT_FLOAT_EQ(file->getFloat("half", 0.0f), 2.5f);
    // 1e300 does not fit a float, so getFloat gives the default, while getDouble accepts it.
    EXPECT_FLOAT_EQ(file->getFloat("huge", 1.0f), 1.0f);
    EXPECT_DOUBLE_EQ(file->getDouble("huge", 0.0), 1e300);
    EXPECT_EQ(file->getString("one", "d"), "d");
    EXPECT_EQ(file->getString("missing", "d"), "d");
}

TEST_F(SettingsFileTest, SettersWithoutSaveLeaveTheStoredFileAlone)
{
    dzSettingsFile* file = add("defaults.sav", false);
    // The file is written once, to have bytes to compare against.
    file->setInt("a", 1, true);
    const std::string before = readBytes(stored("defaults.sav"));
    file->setFloat("f", 1.5f);
    file->setDouble("d", 0.25);
    file->setBool("b", true);
    file->setInt("a", 2);
    // Setters without the save flag change only the values in memory.
    EXPECT_EQ(readBytes(stored("defaults.sav")), before);
    file->save();
    // save() writes every pending change at once.
    EXPECT_EQ(readBytes(stored("defaults.sav")), "{\"a\":2,\"b\":true,\"d\":0.25,\"f\":1.5}\n");
}

TEST_F(SettingsFileTest, DamagedPlainFileIsSetAsideAndSavingGoesOn)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        { "array root", "[1,2,3]" },
        { "text root", "\"text\"" },
        { "broken", "{broken" },
        { "nested past the reader's limit", nested(1200) },
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        dzSettingsManager::resetInstance();
        // The earlier case's aside file is removed, so each case is numbered 1 again; otherwise
        // the next free number would be 2.
        std::filesystem::remove(stored("defaults.sav.corrupt-1"));
        writeBytes(stored("defaults.sav"), content);
        tvtest::LogCapture log;
        dzSettingsFile::State loaded = dzSettingsFile::NotLoaded;
        dzSettingsFile* file = nullptr;
        ASSERT_NO_THROW(file = add("defaults.sav", false, &loaded));
        // A damaged plain file still ends in Ready, with every value at its default.
        EXPECT_EQ(loaded, dzSettingsFile::Ready);
        EXPECT_TRUE(file->getBool("fullscreenOn", true));
        EXPECT_EQ(readBytes(stored("defaults.sav.corrupt-1")), content);
        EXPECT_EQ(log.count("kept as 'defaults.sav.corrupt-1', continuing from defaults"), 1);
        // The reader's own message spans lines: a log line holds it escaped.
        for (const std::string& line : log.lines) {
            // Each captured line holds exactly one newline, its last character.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        }

        file->setBool("fullscreenOn", false, true);
        // Saving goes on and replaces the damaged content with a fresh document.
        EXPECT_EQ(readBytes(stored("defaults.sav")), "{\"fullscreenOn\":false}\n");
    }
}

TEST_F(SettingsFileTest, PlainFileOfOneByteIsAnEmptyDocument)
{
    // A plain file of a single byte counts as an empty document, not as damage, even though a
    // longer non-object root does.
    writeBytes(stored("defaults.sav"), "7");
    dzSettingsFile* file = add("defaults.sav", false);
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_TRUE(file->getRoot().isNull());
}

TEST_F(SettingsFileTest, SecureFileFailingItsCheckIsKeptAsideAndPlayGoesOnFromDefaults)
{
    const std::string text = "{\"total_currency\":900}\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        { "upper-case digest", secureForm(text, upperCase(md5Hex(text))) },
        { "edited text", secureForm(text, md5Hex("{\"total_currency\":100}\n")) },
        { "truncated", secureForm(text).substr(0, 40) },
        { "shorter than a digest", secureForm(text).substr(0, 20) },
        { "empty", std::string() },
        { "one byte", std::string("x") },
        { "digest of the empty text only", secureForm("") },
        { "root not an object", secureForm("[1,2]\n") },
        { "plain JSON", text },
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        dzSettingsManager::resetInstance();
        std::filesystem::remove(stored("save.sav.corrupt-1"));
        // With no copy present, play can only go on from defaults.
        std::filesystem::remove(stored("save.sav.bak"));
        writeBytes(stored("save.sav"), bytes);
        tvtest::LogCapture log;
        dzSettingsFile::State loaded = dzSettingsFile::NotLoaded;
        dzSettingsFile* file = add("save.sav", true, &loaded);
        EXPECT_EQ(loaded, dzSettingsFile::Ready);
        EXPECT_EQ(file->getInt("total_currency", 0), 0);
        EXPECT_EQ(readBytes(stored("save.sav.corrupt-1")), bytes);
        // The damaged file is moved aside, not copied, so "save.sav" is gone until the next save.
        EXPECT_FALSE(std::filesystem::exists(stored("save.sav")));
        EXPECT_EQ(log.count("failed its check"), 1);

        file->setInt("total_currency", 5, false);
        file->save();
        const std::string written = readBytes(stored("save.sav"));
        std::string savedText;
        // Unwrapping the new file checks that it carries a valid digest of the saved text.
        ASSERT_TRUE(dzSettingsFile::unwrapSecure(
            reinterpret_cast<const unsigned char*>(written.data()), written.size(), savedText));
        EXPECT_EQ(savedText, "{\"total_currency\":5}\n");
    }
}

TEST_F(SettingsFileTest, RestoreFromTheLastGoodCopyOutlastsTheRun)
{
    dzSettingsFile* file = add("save.sav", true);
    file->setInt("total_currency", 700, true);
    const std::string good = readBytes(stored("save.sav"));
    writeBytes(stored("save.sav"), "damaged");
    // An older aside file already takes number 1, so the new one must get number 2.
    writeBytes(stored("save.sav.corrupt-1"), "an older damaged file");

    // Launch on the damaged file and quit without playing.
    dzSettingsManager::resetInstance();
    {
        tvtest::LogCapture log;
        file = add("save.sav", true);
        EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
        EXPECT_EQ(file->getInt("total_currency", 0), 700);
        EXPECT_EQ(readBytes(stored("save.sav.corrupt-1")), "an older damaged file");
        EXPECT_EQ(readBytes(stored("save.sav.corrupt-2")), "damaged");
        EXPECT_EQ(log.count("continuing from 'save.sav.bak'"), 1);
        // A restore from the copy produces exactly one log line.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The good bytes are back under "save.sav" even though nothing was saved in that run.
    EXPECT_EQ(readBytes(stored("save.sav")), good);

    // The next launch finds the progress, and the next save keeps it in the copy.
    dzSettingsManager::resetInstance();
    file = add("save.sav", true);
    EXPECT_EQ(file->getInt("total_currency", 0), 700);
    file->setInt("coins_spent", 1);
    file->save();
    dzSettingsManager::resetInstance();
    // With "save.sav" gone, the next load reads the copy, which shows that the last save refreshed
    // the copy as well.
    std::filesystem::remove(stored("save.sav"));
    file = add("save.sav", true);
    EXPECT_EQ(file->getInt("total_currency", 0), 700);
    EXPECT_EQ(file->getInt("coins_spent", 0), 1);
}

TEST_F(SettingsFileTest, MissingSecureFileContinuesFromItsGoodCopy)
{
    dzSettingsFile* file = add("save.sav", true);
    file->setInt("total_currency", 300, true);
    const std::string good = readBytes(stored("save.sav"));
    std::filesystem::remove(stored("save.sav"));

    dzSettingsManager::resetInstance();
    tvtest::LogCapture log;
    file = add("save.sav", true);
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_EQ(file->getInt("total_currency", 0), 300);
    // The missing file is recreated from the copy during the load.
    EXPECT_EQ(readBytes(stored("save.sav")), good);
    EXPECT_EQ(log.count("'save.sav' is missing; continuing from 'save.sav.bak'"), 1);

    // A damaged copy is no copy: it is set aside with a log line and the
    // file starts empty.
    dzSettingsManager::resetInstance();
    std::filesystem::remove(stored("save.sav"));
    writeBytes(stored("save.sav.bak"), "damaged");
    tvtest::LogCapture damagedCopy;
    file = add("save.sav", true);
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_EQ(file->getInt("total_currency", 0), 0);
    // A failed copy gives no file to restore, so nothing is written until the next save.
    EXPECT_FALSE(std::filesystem::exists(stored("save.sav")));
    EXPECT_FALSE(std::filesystem::exists(stored("save.sav.bak")));
    EXPECT_EQ(readBytes(stored("save.sav.bak.corrupt-1")), "damaged");
    EXPECT_EQ(damagedCopy.lines,
        (std::vector<std::string> {
            "settings: the copy 'save.sav.bak' failed its check; kept as 'save.sav.bak.corrupt-1'\n" }));
}

TEST_F(SettingsFileTest, FilesBeyondTheSizeCapAreSetAsideUnread)
{
    // Sparse files: reading one whole would take a gigabyte.
    const auto makeHuge = [this](const char* name) {
        writeBytes(stored(name), "x");
        // resize_file pads the one-byte file to 2^30 bytes without writing them.
        std::filesystem::resize_file(stored(name), std::uintmax_t(1) << 30);
    };
    dzSettingsFile* file = add("save.sav", true);
    // This save also writes the ".bak" copy, which the load falls back to below.
    file->setInt("total_currency", 60, true);
    makeHuge("save.sav");
    makeHuge("defaults.sav");

    dzSettingsManager::resetInstance();
    tvtest::LogCapture log;
    file = add("save.sav", true);
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_EQ(file->getInt("total_currency", 0), 60);
    // The oversized file is moved aside at full size, not cut short or read.
    EXPECT_EQ(std::filesystem::file_size(stored("save.sav.corrupt-1")), std::uintmax_t(1) << 30);
    dzSettingsFile* defaults = add("defaults.sav", false);
    EXPECT_EQ(defaults->getState(), dzSettingsFile::Ready);
    EXPECT_TRUE(std::filesystem::exists(stored("defaults.sav.corrupt-1")));
    // One line for "save.sav" and one for "defaults.sav".
    EXPECT_EQ(log.count("is larger than any real one; kept as"), 2);

    // A copy beyond the cap is no copy either.
    dzSettingsManager::resetInstance();
    std::filesystem::remove(stored("save.sav"));
    makeHuge("save.sav.bak");
    file = add("save.sav", true);
    EXPECT_EQ(file->getInt("total_currency", 0), 0);
    EXPECT_TRUE(std::filesystem::exists(stored("save.sav.bak.corrupt-1")));

    // At the cap a file is read.
    dzSettingsManager::resetInstance();
    std::string padded = "{\"total_currency\":7}";
    // kMaxStoredBytes - 1 characters plus the newline make exactly kMaxStoredBytes bytes. Spaces
    // after the object are valid JSON, so the file parses as {"total_currency":7}.
    padded.resize(dzSettingsFile::kMaxStoredBytes - 1, ' ');
    writeBytes(stored("defaults.sav"), padded + "\n");
    EXPECT_EQ(add("defaults.sav", false)->getInt("total_currency", 0), 7);
}

// A save that would take a file one byte past what its reader accepts is not
// written: the file and its copy keep their last good bytes, the save fails as
// a failed write does, and a restart finds the values as they were.
TEST_F(SettingsFileTest, SaveBeyondTheSizeCapIsRefusedAndTheLastGoodFileStays)
{
    for (const auto& [name, secure] : { std::pair { "save.sav", true }, std::pair { "defaults.sav", false } }) {
        dzSettingsFile* file = add(name, secure);
        file->setInt("total_currency", 9);
        // An empty padding string is stored first so that `bare` counts every byte except the
        // padding's contents.
        file->setString("padding", "", false);
        const std::size_t bare = file->serialize().size();
        // 'p' needs no escaping, so n of them add exactly n bytes. Padding of kMaxStoredBytes -
        // bare fills the file to the cap exactly.
        ASSERT_TRUE(file->setString("padding", std::string(dzSettingsFile::kMaxStoredBytes - bare, 'p'), true));
        const std::string atTheCap = readBytes(stored(name));
        ASSERT_EQ(atTheCap.size(), static_cast<std::size_t>(dzSettingsFile::kMaxStoredBytes)) << name;

        tvtest::LogCapture log;
        // 9 becomes 10, which is one more digit, so the file would be one byte over the cap. That
        // is the 1048577 in the message.
        EXPECT_FALSE(file->setInt("total_currency", 10, true)) << name;
        EXPECT_EQ(file->getState(), dzSettingsFile::SaveFailed);
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(log.count("'" + std::string(name) + "' would be 1048577 bytes"), 1) << name;
        // Compared whole: a megabyte is not printed when they differ.
        EXPECT_TRUE(readBytes(stored(name)) == atTheCap) << name;
        if (secure) {
            EXPECT_TRUE(readBytes(stored(std::string(name) + ".bak")) == atTheCap);
        }

        dzSettingsManager::resetInstance();
        file = add(name, secure);
        EXPECT_EQ(file->getState(), dzSettingsFile::Ready) << name;
        // The reload finds the last good value, and nothing was set aside, so the file on disk was
        // intact.
        EXPECT_EQ(file->getInt("total_currency", 0), 9) << name;
        EXPECT_FALSE(std::filesystem::exists(stored(std::string(name) + ".corrupt-1"))) << name;
    }
}

TEST_F(SettingsFileTest, SecureFileNestedPastTheReadersLimitCountsAsDamaged)
{
    dzSettingsFile* file = add("save.sav", true);
    file->setInt("total_currency", 40, true);
    // The digest is valid, so only the nesting depth makes this file count as damaged.
    const std::string deep = secureForm(nested(1200));
    writeBytes(stored("save.sav"), deep);

    dzSettingsManager::resetInstance();
    ASSERT_NO_THROW(file = add("save.sav", true));
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    // Play goes on from the copy written by the save above.
    EXPECT_EQ(file->getInt("total_currency", 0), 40);
    EXPECT_EQ(readBytes(stored("save.sav.corrupt-1")), deep);
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheSecureFileIsSetAsideInOneLine)
{
    dzSettingsFile* file = add("save.sav", true);
    file->setInt("total_currency", 55, true);
    const std::string good = readBytes(stored("save.sav"));
    std::filesystem::remove(stored("save.sav"));
    std::filesystem::create_directory(stored("save.sav"));
    // A folder in the way of the first aside name is passed over.
    std::filesystem::create_directory(stored("save.sav.corrupt-1"));

    dzSettingsManager::resetInstance();
    tvtest::LogCapture log;
    file = add("save.sav", true);
    EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
    EXPECT_EQ(file->getInt("total_currency", 0), 55);
    // Passing over the busy aside name takes no line of its own.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(
        log.count("'save.sav' is not a file; kept as 'save.sav.corrupt-2', continuing from 'save.sav.bak'"),
        1);
    EXPECT_TRUE(std::filesystem::is_directory(stored("save.sav.corrupt-2")));
    // The folder is moved aside and a good file takes its place.
    EXPECT_EQ(readBytes(stored("save.sav")), good);

    dzSettingsFile::State saved = dzSettingsFile::NotLoaded;
    file->save([&saved](dzSettingsFile::State state) { saved = state; });
    EXPECT_EQ(saved, dzSettingsFile::Ready);
}

// A folder that can be read but not changed.
class ReadOnlySettingsFile : public dzSettingsFile_Steam {
protected:
    // Every write reports failure through its completion.
    void write(const std::string&, const engine::Data&, const WriteCompletion& done) override { done(false); }
    // Renames fail, so a damaged file cannot be moved aside.
    bool rename(const std::string&, const std::string&) override { return false; }
};

TEST_F(SettingsFileTest, ReadOnlyFolderStillContinuesFromTheCopyWithoutSaving)
{
    dzSettingsFile* written = add("save.sav", true);
    written->setInt("total_currency", 80, true);
    writeBytes(stored("save.sav"), "damaged");

    ReadOnlySettingsFile file;
    tvtest::LogCapture log;
    // Loaded directly, outside the manager, with no completion.
    file.load("save.sav", nullptr, true);
    // The values come from the copy, but the state is LoadFailed because the damaged file could
    // not be set aside.
    EXPECT_EQ(file.getState(), dzSettingsFile::LoadFailed);
    EXPECT_EQ(file.getInt("total_currency", 0), 80);
    EXPECT_EQ(log.count("cannot be set aside; continuing from 'save.sav.bak' without saving"), 1);

    dzSettingsFile::State saved = dzSettingsFile::NotLoaded;
    file.setInt("total_currency", 81);
    file.save([&saved](dzSettingsFile::State state) { saved = state; });
    // A save on a file in LoadFailed reports LoadFailed and writes nothing.
    EXPECT_EQ(saved, dzSettingsFile::LoadFailed);
    EXPECT_EQ(readBytes(stored("save.sav")), "damaged");
}

TEST_F(SettingsFileTest, ShortReadIsAReadFailureThatNeverOverwritesTheFile)
{
    const std::string bytes = secureForm("{\"total_currency\":900}\n");
    writeBytes(stored("save.sav"), bytes);
    // Reads stop after 10 bytes, so the file comes back shorter than it is.
    storage().setReadLimit(10);
    dzSettingsFile* file = add("save.sav", true);
    EXPECT_EQ(file->getState(), dzSettingsFile::LoadFailed);

    dzSettingsFile::State saved = dzSettingsFile::NotLoaded;
    file->setInt("total_currency", 1);
    file->save([&saved](dzSettingsFile::State state) { saved = state; });
    EXPECT_EQ(saved, dzSettingsFile::LoadFailed);
    EXPECT_EQ(readBytes(stored("save.sav")), bytes);
    // A short read is not treated as damage: the file stays where it is and is never set aside.
    EXPECT_FALSE(std::filesystem::exists(stored("save.sav.corrupt-1")));
}

TEST_F(SettingsFileTest, FailedWriteIsReportedAndTheNextSaveTriesAgain)
{
    dzSettingsFile* file = add("defaults.sav", false);
    // Only the next write fails; the one after it goes through.
    storage().failNextWrites(1);
    std::vector<dzSettingsFile::State> saves;
    auto record = [&saves](dzSettingsFile::State state) { saves.push_back(state); };
    file->setInt("a", 1);
    file->save(record);
    EXPECT_EQ(file->getState(), dzSettingsFile::SaveFailed);
    EXPECT_FALSE(std::filesystem::exists(stored("defaults.sav")));
    file->save(record);
    // Each save reports through its own completion, in call order.
    EXPECT_EQ(
        saves, (std::vector<dzSettingsFile::State> { dzSettingsFile::SaveFailed, dzSettingsFile::Ready }));
    EXPECT_EQ(readBytes(stored("defaults.sav")), "{\"a\":1}\n");
}

TEST_F(SettingsFileTest, SettersReportWhetherTheirSaveWroteTheFile)
{
    dzSettingsFile* file = add("defaults.sav", false);
    storage().failNextWrites(1);
    tvtest::LogCapture log;
    EXPECT_FALSE(file->setBool("musicOn", false, true));
    EXPECT_EQ(log.count("cannot write 'defaults.sav'"), 1);
    // The value is still changed in memory even though the save failed.
    EXPECT_FALSE(file->getBool("musicOn", true)) << "the change holds for this run";
    EXPECT_FALSE(std::filesystem::exists(stored("defaults.sav")));

    // The next change writes the whole document, the failed one included.
    EXPECT_TRUE(file->setString("language", "de", true));
    EXPECT_EQ(readBytes(stored("defaults.sav")), "{\"language\":\"de\",\"musicOn\":false}\n");
    // A setter that is not asked to save has nothing to fail, so it returns true.
    EXPECT_TRUE(file->setInt("count", 2, false)) << "nothing asked to be written";
    // No further write failed after the first.
    EXPECT_EQ(log.count("cannot write"), 1);
}

TEST_F(SettingsFileTest, SettersOfAFileThatRefusesSavesReportFailure)
{
    writeBytes(stored("save.sav"), secureForm("{}\n").substr(0, 40));
    // The 40 bytes would be refused anyway; the 10-byte read limit makes the load end in
    // LoadFailed before any check.
    storage().setReadLimit(10);
    dzSettingsFile* file = add("save.sav", true);
    ASSERT_EQ(file->getState(), dzSettingsFile::LoadFailed);
    EXPECT_FALSE(file->setInt("total_currency", 5, true));
    // The refused save still leaves the new value in memory.
    EXPECT_EQ(file->getInt("total_currency", 0), 5);
}

TEST_F(SettingsFileTest, LoadRunsOnlyOnce)
{
    dzSettingsFile* file = add("defaults.sav", false);
    dzSettingsFile::State again = dzSettingsFile::NotLoaded;
    // A second load on the same object is ignored, but its completion is still told Ready.
    file->load(
        "other.sav", [&again](dzSettingsFile::State state) { again = state; }, true);
    EXPECT_EQ(again, dzSettingsFile::Ready);
    EXPECT_EQ(file->getName(), "defaults.sav");
    EXPECT_FALSE(file->isSecure());
}

TEST_F(SettingsFileTest, MigrationMovesCompletedChallengesOnce)
{
    writeBytes(stored("save.sav"),
        secureForm(
            R"({"challenge_1":true,"challenge_3":true,"challenge_4":false,"challenge_30":true,"challenge_5":1})"
            "\n"));
    dzSettingsFile* file = add("save.sav", true, nullptr);
    file->migrateSaveData();
    // A true challenge_N moves to challenge_completed_(N-1): 3 becomes 2, and 30 becomes 29.
    EXPECT_TRUE(file->getBool("challenge_completed_2", false));
    EXPECT_TRUE(file->getBool("challenge_completed_29", false));
    EXPECT_FALSE(file->hasKey("challenge_3"));
    EXPECT_FALSE(file->hasKey("challenge_30"));
    EXPECT_TRUE(file->hasKey("challenge_4"));
    EXPECT_TRUE(file->hasKey("challenge_5"));
    // challenge_1 stays, and so do entries that are false or not booleans.
    EXPECT_TRUE(file->hasKey("challenge_1"));
    EXPECT_FALSE(file->hasKey("challenge_completed_3"));
    // Migration records its version code.
    EXPECT_EQ(file->getString("__version_code", ""), "0_1");

    file->setBool("challenge_3", true);
    // A second migration leaves a newly set challenge_3 in place.
    file->migrateSaveData();
    EXPECT_TRUE(file->hasKey("challenge_3"));
}

TEST_F(SettingsFileTest, ManagerHandsOutOnlyAddedFiles)
{
    dzSettingsManager* manager = dzSettingsManager::getInstance();
    EXPECT_EQ(manager->getFile("save.sav"), nullptr);
    add("save.sav", true);
    EXPECT_NE(manager->getFile("save.sav"), nullptr);
    EXPECT_EQ(manager->getFile("defaults.sav"), nullptr);
}

TEST_F(SettingsFileTest, WithoutAStorefrontLoadingFailsAndNothingIsWritten)
{
    // The storefront is shut down before the file is added, so there is nothing to load from.
    steam::Storefront::shutdown();
    dzSettingsFile* file = add("defaults.sav", false);
    EXPECT_EQ(file->getState(), dzSettingsFile::LoadFailed);
}

namespace {

// A fresh data folder for one row of a table, with its own storefront.
class RowFolder {
public:
    RowFolder()
    {
        EXPECT_TRUE(steam::Storefront::init(folder.str()));
        dzSettingsManager::resetInstance();
    }
    // Builds a path inside this row's folder.
    std::filesystem::path operator/(const std::string& name) const { return folder.path() / name; }

    tvtest::TempDir folder;
};

dzSettingsFile* loadFile(const std::string& name, bool secure)
{
    // Resetting first makes every call a fresh load from disk.
    dzSettingsManager::resetInstance();
    dzSettingsManager::getInstance()->addFile(name, nullptr, secure);
    return dzSettingsManager::getInstance()->getFile(name);
}

} // namespace

// Whatever stands at a save's temporary name (a FIFO, a link to a file
// elsewhere, a folder) is moved out of the way with one line, and the save
// goes through: it never waits on it nor writes through it. The saves run in
// a child process that an alarm stops; this process only looks.
TEST_F(SettingsFileTest, TemporaryThatIsNotAFileNeitherBlocksNorRedirectsASave)
{
    // The child shares the folders made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // written names the file whose ".tmp" is planted, and file names the one being saved.
    const struct {
        const char* written;
        const char* file;
        bool secure;
    } writers[] = {
        { "save.sav", "save.sav", true },
        // Only the copy fails: the save itself is made.
        { "save.sav.bak", "save.sav", true },
        { "defaults.sav", "defaults.sav", false },
    };
    for (const auto& writer : writers) {
        for (const tvtest::HostileEntry& kind : tvtest::kHostileEntries) {
            SCOPED_TRACE(std::string(writer.written) + ", " + kind.kind);
            // Each row and kind gets its own folder and storefront, so no planted entry carries
            // over.
            RowFolder data;
            tvtest::TempDir elsewhere;
            const std::string outside = elsewhere.write("notes.txt", "the player's own notes");
            const std::filesystem::path temporary = data / (std::string(writer.written) + ".tmp");
            // The outside file is the link target for the kinds that need one.
            ASSERT_TRUE(tvtest::plantHostileEntry(temporary, kind.type, outside));
            // The child sets a 10-second alarm, so a save that blocks ends by signal instead of
            // exit code 0. It exits 0 only when the save reported Ready once, and its stderr must
            // be exactly the one set-aside line.
            EXPECT_EXIT(
                {
                    alarm(10);
                    dzSettingsFile* file = loadFile(writer.file, writer.secure);
                    std::vector<dzSettingsFile::State> saves;
                    const auto record = [&saves](dzSettingsFile::State state) { saves.push_back(state); };
                    file->setInt("total_currency", 5);
                    file->save(record);
                    std::exit(saves == std::vector { dzSettingsFile::Ready } ? 0 : 1);
                },
                testing::ExitedWithCode(0),
                "^RemoteStorage: '[^\n]*" + std::string(writer.written) + ".tmp' is " + kind.kind
                    + ", not a file; kept as '[^\n]*" + writer.written + ".tmp.corrupt-1'\n$");
            // Nothing was written through a link to the outside file.
            EXPECT_EQ(readBytes(outside), "the player's own notes");
            // The planted entry is moved aside with its type unchanged.
            EXPECT_EQ(std::filesystem::symlink_status(data / (std::string(writer.written) + ".tmp.corrupt-1")).type(),
                kind.type);
            // symlink_status does not follow links, so a dangling link at the temporary name would
            // still count here.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
            // This process reloads what the child saved.
            const dzSettingsFile* file = loadFile(writer.file, writer.secure);
            EXPECT_EQ(file->getInt("total_currency", 0), 5);
            // The named file, or the copy in the ".bak" row, holds the saved document.
            EXPECT_EQ(readBytes(data / writer.written), file->serialize());
        }
    }
}

// A copy that cannot be read may hold the only progress there is: with
// "save.sav" missing or damaged the game goes on from the defaults and saves
// nothing, and with a good "save.sav" its saves leave the copy alone. Either
// way one line says so, and the copy is still on disk, intact, after a change.
// Run as a user other than root, whom a missing permission stops.
TEST_F(SettingsFileTest, CopyThatCannotBeReadIsNeverWrittenOver)
{
    for (const std::string save : { "missing", "damaged", "good" }) {
        SCOPED_TRACE("save.sav " + save);
        // Each row runs as a non-root user with a fresh folder.
        EXPECT_TRUE(tvtest::runAsNonRoot({}, [&save] {
            RowFolder data;
            const std::filesystem::path copy = data / "save.sav.bak";
            loadFile("save.sav", true)->setInt("total_currency", 700, true);
            const std::string copyBytes = readBytes(copy);
            // With no permissions the copy cannot be read by a non-root user.
            std::filesystem::permissions(copy, std::filesystem::perms::none);
            if (save == "missing") {
                std::filesystem::remove(data / "save.sav");
            } else if (save == "damaged") {
                writeBytes(data / "save.sav", "damaged");
            }

            tvtest::LogCapture log;
            dzSettingsFile* file = loadFile("save.sav", true);
            // Only with a good "save.sav" does the load succeed and keep 700; otherwise play goes
            // on from defaults.
            EXPECT_EQ(file->getState(), save == "good" ? dzSettingsFile::Ready : dzSettingsFile::LoadFailed);
            EXPECT_EQ(file->getInt("total_currency", 0), save == "good" ? 700 : 0);
            // The save is attempted in every row; the checks below show what it touched.
            file->setInt("total_currency", 10, true);
            EXPECT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.count("copy 'save.sav.bak' cannot be read"), 1);

            // Read permission is given back so the copy can be compared.
            std::filesystem::permissions(copy, std::filesystem::perms::owner_read);
            EXPECT_EQ(readBytes(copy), copyBytes);
            if (save == "good") {
                EXPECT_EQ(readBytes(data / "save.sav"), file->serialize());
            } else {
                // With no readable copy and no good file, the save writes nothing.
                EXPECT_FALSE(std::filesystem::exists(data / "save.sav"));
            }
            if (save == "damaged") {
                // A damaged "save.sav" is still set aside, even though nothing replaces it.
                EXPECT_EQ(readBytes(data / "save.sav.corrupt-1"), "damaged");
            }
            dzSettingsManager::resetInstance();
        }));
    }
}

// A link loop or a socket under a file's name, or its copy's, holds no
// progress: it is set aside like a FIFO, play goes on from the copy (or the
// file), and saving resumes, the copy included.
TEST_F(SettingsFileTest, NameHoldingNoFileIsSetAsideAndSavingResumes)
{
    const struct {
        const char* planted;
        const char* file;
        bool secure;
        // save.sav is removed before the start.
        bool fileMissing;
        // The value the load is expected to find, from the file or its copy, or 0 from defaults.
        int progress;
    } rows[] = {
        { "save.sav", "save.sav", true, false, 700 },
        { "defaults.sav", "defaults.sav", false, false, 0 },
        { "save.sav.bak", "save.sav", true, false, 700 },
        { "save.sav.bak", "save.sav", true, true, 0 },
    };
    for (const auto& row : rows) {
        for (const tvtest::HostileEntry& kind : tvtest::kNoFileEntries) {
            SCOPED_TRACE(std::string(row.planted) + (row.fileMissing ? " (save.sav missing), " : ", ") + kind.kind);
            RowFolder data;
            // Writes 700 into the file, and for a secure file into its copy too, before the entry
            // is planted.
            loadFile(row.file, row.secure)->setInt("total_currency", 700, true);
            // The real entry is removed so the planted one can take its name.
            std::filesystem::remove(data / row.planted);
            if (row.fileMissing) {
                std::filesystem::remove(data / row.file);
            }
            ASSERT_TRUE(tvtest::plantHostileEntry(data / row.planted, kind.type));

            tvtest::LogCapture log;
            dzSettingsFile* file = loadFile(row.file, row.secure);
            EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
            // The copy row with "save.sav" present keeps 700; with "save.sav" missing there is
            // nothing left, so 0. A plain file has no copy, so 0.
            EXPECT_EQ(file->getInt("total_currency", 0), row.progress);
            EXPECT_EQ(log.count("'" + std::string(row.planted) + "' is not a file"), 1);
            EXPECT_EQ(std::filesystem::symlink_status(data / (std::string(row.planted) + ".corrupt-1")).type(),
                kind.type);
            // Saving writes the file, and for a secure file the copy too, over the names freed by
            // the set-aside.
            EXPECT_TRUE(file->setInt("total_currency", 800, true));
            EXPECT_EQ(readBytes(data / row.file), file->serialize());
            if (row.secure) {
                EXPECT_EQ(readBytes(data / (std::string(row.file) + ".bak")), file->serialize());
            }
            EXPECT_EQ(loadFile(row.file, row.secure)->getInt("total_currency", 0), 800);
        }
    }
    dzSettingsManager::resetInstance();
}

// A link to a file that is not the game's own (a project's package.json under
// "defaults.sav", under the copy) is never written through: it is set aside
// with a line, the outside file keeps its text, and the save is made here.
TEST_F(SettingsFileTest, LinkToAForeignFileIsSetAsideAndTheOutsideFileKeepsItsText)
{
    const std::string package = "{\n  \"name\": \"player-project\",\n  \"version\": \"1.0.0\"\n}\n";
    for (const auto& [linked, file, secure] :
        { std::tuple { "defaults.sav", "defaults.sav", false }, std::tuple { "save.sav.bak", "save.sav", true } }) {
        SCOPED_TRACE(linked);
        RowFolder data;
        tvtest::TempDir elsewhere;
        const std::string outside = elsewhere.write("package.json", package);
        loadFile(file, secure)->setInt("total_currency", 700, true);
        std::filesystem::remove(data / linked);
        // The game file's name now links to a file outside the data folder.
        std::filesystem::create_symlink(outside, data / linked);

        tvtest::LogCapture log;
        dzSettingsFile* loaded = loadFile(file, secure);
        ASSERT_EQ(loaded->getState(), dzSettingsFile::Ready);
        EXPECT_TRUE(loaded->setInt("total_currency", 800, true));
        EXPECT_EQ(readBytes(outside), package);
        // The link itself is moved aside and still points to the outside file.
        EXPECT_EQ(std::filesystem::read_symlink(data / (std::string(linked) + ".corrupt-1")), outside);
        // A regular file with the saved document takes the link's place.
        EXPECT_EQ(readBytes(data / linked), loaded->serialize());
        EXPECT_EQ(loadFile(file, secure)->getInt("total_currency", 0), 800);
    }
    dzSettingsManager::resetInstance();
}

// Run as a user other than root, whom folder permissions stop: a save linked
// into a folder that cannot be written is kept here in the link's place, with
// a line; a data folder that can be written but not listed (mode 0333) cannot
// be synced, yet its save counts and the copy is refreshed.
TEST_F(SettingsFileTest, SaveCountsWhenItsFolderCannotBeListedOrItsLinkedFolderWritten)
{
    EXPECT_TRUE(tvtest::runAsNonRoot({}, [] {
        RowFolder data;
        tvtest::TempDir elsewhere;
        loadFile("save.sav", true)->setInt("total_currency", 700, true);
        const std::filesystem::path target = elsewhere.path() / "save.sav";
        std::filesystem::rename(data / "save.sav", target);
        std::filesystem::create_symlink(target, data / "save.sav");
        // Mode 0555 makes the link target's folder unwritable, so the save cannot be made there.
        std::filesystem::permissions(elsewhere.path(), std::filesystem::perms(0555));
        const std::string outsideBytes = readBytes(target);

        testing::internal::CaptureStderr();
        dzSettingsFile* file = loadFile("save.sav", true);
        // Reading through the link still works.
        EXPECT_EQ(file->getInt("total_currency", 0), 700);
        EXPECT_TRUE(file->setInt("total_currency", 800, true));
        const std::string log = testing::internal::GetCapturedStderr();
        std::filesystem::permissions(elsewhere.path(), std::filesystem::perms(0700));
        EXPECT_EQ(readBytes(target), outsideBytes);
        // The link is set aside and still points to the untouched target.
        EXPECT_EQ(std::filesystem::read_symlink(data / "save.sav.corrupt-1"), target);
        EXPECT_EQ(readBytes(data / "save.sav"), file->serialize());
        EXPECT_NE(log.find("which it links to, cannot be written; the link is kept as"), std::string::npos) << log;
    }));
    EXPECT_TRUE(tvtest::runAsNonRoot({}, [] {
        RowFolder data;
        loadFile("save.sav", true)->setInt("total_currency", 700, true);
        // Mode 0333 allows writes and lookups but not listing the folder.
        std::filesystem::permissions(data.folder.path(), std::filesystem::perms(0333));
        dzSettingsFile* file = loadFile("save.sav", true);
        const bool saved = file->setInt("total_currency", 800, true);
        // Permissions are restored before the checks so the files can be read.
        std::filesystem::permissions(data.folder.path(), std::filesystem::perms(0700));
        EXPECT_TRUE(saved);
        EXPECT_EQ(file->getState(), dzSettingsFile::Ready);
        EXPECT_EQ(readBytes(data / "save.sav"), file->serialize());
        EXPECT_EQ(readBytes(data / "save.sav.bak"), file->serialize());
        dzSettingsManager::resetInstance();
    }));
}

// A file kept elsewhere (a synced folder, another disk) and linked into the
// data folder is read through the link, and a save replaces it there, in its
// own folder: the link stays and nothing is left behind in either folder.
TEST_F(SettingsFileTest, SaveThroughALinkUpdatesItsTargetAndKeepsTheLink)
{
    for (const auto& [name, secure] : { std::pair { "save.sav", true }, std::pair { "defaults.sav", false } }) {
        SCOPED_TRACE(name);
        RowFolder data;
        tvtest::TempDir elsewhere;
        loadFile(name, secure)->setInt("total_currency", 1, true);
        const std::filesystem::path target = elsewhere.path() / name;
        // The file is moved elsewhere, and a link to it takes its name.
        std::filesystem::rename(data / name, target);
        std::filesystem::create_symlink(target, data / name);

        dzSettingsFile* file = loadFile(name, secure);
        ASSERT_EQ(file->getState(), dzSettingsFile::Ready);
        EXPECT_EQ(file->getInt("total_currency", 0), 1);
        EXPECT_TRUE(file->setInt("total_currency", 2, true));

        // The error_code overload does not throw if the name is no longer a link; it returns an
        // empty path, so the check fails instead.
        std::error_code notALink;
        EXPECT_EQ(std::filesystem::read_symlink(data / name, notALink), target);
        EXPECT_EQ(readBytes(target), file->serialize());
        EXPECT_EQ(loadFile(name, secure)->getInt("total_currency", 0), 2);
        // No ".tmp" entry is left in either folder after the save.
        for (const std::filesystem::path& folder : { data.folder.path(), elsewhere.path() }) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
            }
        }
    }
}

// A save that cannot be made, cut short as on a full disk or its rename
// failing, is reported failed and leaves the folder as it was: the last good
// file and its copy byte for byte, no temporary left behind.
TEST_F(SettingsFileTest, FailedSaveLeavesTheLastGoodFileAndItsCopy)
{
    for (const tvtest::SaveFault& fault : tvtest::kSaveFaults) {
        SCOPED_TRACE(fault.what);
        RowFolder data;
        // The notes make the file longer than the fault's cut point, so a cut-short write would
        // leave a truncated file.
        const std::string notes(2 * tvtest::kCutShortAt, 'n');
        const std::string lastGood = secureForm("{\"notes\":\"" + notes + "\",\"total_currency\":900}\n");
        writeBytes(data / "save.sav", lastGood);
        writeBytes(data / "save.sav.bak", lastGood);
        dzSettingsFile* file = loadFile("save.sav", true);
        ASSERT_EQ(file->getInt("total_currency", 0), 900);
        // The lambda makes one change, saves, checks that the save reported SaveFailed once, and
        // returns whether it reported Ready.
        const auto save = [file] {
            std::vector<dzSettingsFile::State> saves;
            file->setInt("total_currency", 901);
            file->save([&saves](dzSettingsFile::State state) { saves.push_back(state); });
            EXPECT_EQ(saves, std::vector { dzSettingsFile::SaveFailed });
            return saves == std::vector { dzSettingsFile::Ready };
        };
        EXPECT_TRUE(tvtest::saveFailsCleanly(fault, data / "save.sav", save));
    }
}
