#include "platform/RegularFile.h"

#include "tests/support/HostileEntry.h"
#include "tests/support/NonRootChild.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Set by a row (and inherited by its children): locks fail as on a file
// system without them.
bool locksFail = false;
// Set in a child: it stops itself when it syncs a file, halfway through a
// write, its temporary made and not yet renamed.
bool stopWhenSyncingAFile = false;
// Set in a child: every sync of a file, or every rename, fails as on a disk
// that fails.
bool syncsFail = false;
bool renamesFail = false;

} // namespace

// The library's calls of these reach these definitions, which let a row take
// locks away, stop a write halfway or fail its sync or rename; otherwise they
// are the system's own.
extern "C" int flock(int fd, int operation) __THROW
{
    if (locksFail) {
        errno = ENOLCK;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int fsync(int fd)
{
    struct stat status {};
    if (stopWhenSyncingAFile && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        ::raise(SIGSTOP);
    }
    if (syncsFail && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) __THROW
{
    if (renamesFail) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool write(const std::filesystem::path& path, const std::string& bytes, const platform::WriteOptions& options = {})
{
    std::string reason;
    const bool written = platform::writeFileAtomically(path.string(), bytes.data(), bytes.size(), &reason, options);
    EXPECT_TRUE(written) << reason;
    return written;
}

} // namespace

// Only a real file that cannot be read is Failed (the caller keeps it); a name
// that holds no regular file at all is NotRegular (the caller sets it aside).
TEST(RegularFile, ReadTellsWhatStandsUnderTheName)
{
    tvtest::TempDir folder;
    folder.write("file", "bytes");
    std::filesystem::create_directory(folder.path() / "folder");
    ASSERT_TRUE(tvtest::plantHostileEntry(folder.path() / "fifo", std::filesystem::file_type::fifo));
    ASSERT_TRUE(tvtest::plantHostileEntry(folder.path() / "loop", std::filesystem::file_type::symlink));
    ASSERT_TRUE(tvtest::plantHostileEntry(folder.path() / "socket", std::filesystem::file_type::socket));
    std::filesystem::create_symlink("/dev/null", folder.path() / "device");
    std::filesystem::create_symlink("nowhere", folder.path() / "dangling");
    const struct {
        const char* name;
        platform::FileRead read;
    } rows[] = {
        { "file", platform::FileRead::Read },
        { "missing", platform::FileRead::Missing },
        { "dangling", platform::FileRead::Missing },
        { "file/under", platform::FileRead::Missing },
        { "folder", platform::FileRead::NotRegular },
        { "fifo", platform::FileRead::NotRegular },
        { "loop", platform::FileRead::NotRegular },
        { "socket", platform::FileRead::NotRegular },
        { "device", platform::FileRead::NotRegular },
    };
    for (const auto& row : rows) {
        std::string bytes;
        EXPECT_EQ(platform::readRegularFile((folder.path() / row.name).string(), 100, &bytes), row.read) << row.name;
    }

    EXPECT_TRUE(tvtest::runAsNonRoot({ folder.path() }, [&folder] {
        const std::filesystem::path locked = folder.path() / "locked";
        std::ofstream(locked) << "progress";
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        std::string bytes;
        std::string reason;
        EXPECT_EQ(platform::readRegularFile(locked.string(), 100, &bytes, &reason), platform::FileRead::Failed);
        EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    }));
}

// Reasons carry the path as it is: the log line that prints one escapes it,
// so a backslash or a control byte in a name is escaped exactly once.
TEST(RegularFile, ReasonsCarryThePathAsItIs)
{
    tvtest::TempDir folder;
    const std::string name = "odd\x1b]0;title\x07\\name";
    const std::string path = (folder.path() / name / "save.sav").string();
    std::string reason;
    EXPECT_FALSE(platform::writeFileAtomically(path, "x", 1, &reason));
    EXPECT_NE(reason.find(name), std::string::npos) << reason;
}

// The buffer is sized from the file, not from the cap: a small file under a
// large cap costs its own size; a file beyond the cap still stops at the cap.
TEST(RegularFile, ReadTakesTheFilesSizeAndStopsAtTheCap)
{
    tvtest::TempDir folder;
    const std::size_t cap = std::size_t(16) << 20;
    const std::string small(20000, 's');
    std::string bytes;
    ASSERT_EQ(platform::readRegularFile(folder.write("small", small), cap + 1, &bytes), platform::FileRead::Read);
    EXPECT_TRUE(bytes == small);
    EXPECT_LT(bytes.capacity(), std::size_t(1) << 20);

    const std::string large(100, 'l');
    ASSERT_EQ(platform::readRegularFile(folder.write("large", large), 41, &bytes), platform::FileRead::Read);
    EXPECT_EQ(bytes, large.substr(0, 41));
    ASSERT_EQ(platform::readRegularFile(folder.write("empty", ""), 41, &bytes), platform::FileRead::Read);
    EXPECT_EQ(bytes, "");

    // A file longer than its size says, as one that grows while it is read:
    // the kernel's files give a size of 0.
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    ASSERT_EQ(platform::readRegularFile("/proc/self/status", cap, &bytes), platform::FileRead::Read);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_NE(bytes.find("\nPid:"), std::string::npos);
    ASSERT_EQ(platform::readRegularFile("/proc/self/status", 100, &bytes), platform::FileRead::Read);
    EXPECT_EQ(bytes.size(), 100u);
}

namespace {

// `size` bytes that tell whether they are whole: the writer and round in
// front, the same pattern to the end.
std::string wholeSave(int writer, int round, std::size_t size)
{
    const std::string head = std::to_string(writer) + ":" + std::to_string(round) + ":";
    std::string bytes(size, static_cast<char>('a' + (writer * 7 + round) % 26));
    bytes.replace(0, head.size(), head);
    return bytes;
}

bool isWholeSave(const std::string& bytes, std::size_t size)
{
    int writer = 0;
    int round = 0;
    return std::sscanf(bytes.c_str(), "%d:%d:", &writer, &round) == 2
        && bytes == wholeSave(writer, round, size);
}

} // namespace

// Two processes saving one file at once (a second game started on the same
// data folder), with and without locks: every save is made, and every file
// published is one of them whole, never a torn or empty one. Without locks
// smaller saves show a shared temporary as well.
TEST(RegularFile, TwoWritersPublishOnlyWholeFiles)
{
    const struct {
        bool withoutLocks;
        std::size_t size;
    } rows[] = { { false, std::size_t(1) << 20 }, { true, std::size_t(64) << 10 } };
    for (const auto& row : rows) {
        const bool withoutLocks = row.withoutLocks;
        SCOPED_TRACE(withoutLocks ? "without locks" : "with locks");
        locksFail = withoutLocks;
        tvtest::TempDir folder;
        const std::string path = (folder.path() / "save.sav").string();
        std::fflush(nullptr);
        std::vector<pid_t> writers;
        for (int writer = 0; writer < 2; ++writer) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int failures = 0;
                for (int round = 0; round < 200; ++round) {
                    const std::string bytes = wholeSave(writer, round, row.size);
                    std::string reason;
                    std::string published;
                    if (!platform::writeFileAtomically(path, bytes.data(), bytes.size(), &reason)) {
                        std::fprintf(stderr, "writer %d, round %d: %s\n", writer, round, reason.c_str());
                        ++failures;
                    }
                    const platform::FileRead read
                        = platform::readRegularFile(path, bytes.size() + 1, &published);
                    if (read != platform::FileRead::Read || !isWholeSave(published, row.size)) {
                        std::fprintf(stderr, "writer %d, round %d: a torn file of %zu bytes\n", writer, round,
                            published.size());
                        ++failures;
                    }
                }
                _exit(failures == 0 ? 0 : 1);
            }
            writers.push_back(child);
        }
        for (const pid_t writer : writers) {
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "save.sav" });
        locksFail = false;
    }
}

namespace {

// A child process writing `bytes` to `path`, stopped halfway through that
// write, as a second game stopped in a debugger or by Ctrl-Z; killed when the
// object goes unless it was let go on.
class StoppedWriter {
public:
    StoppedWriter(const std::filesystem::path& path, const std::string& bytes)
    {
        std::fflush(nullptr);
        _pid = fork();
        if (_pid == 0) {
            stopWhenSyncingAFile = true;
            std::string reason;
            const bool written
                = platform::writeFileAtomically(path.string(), bytes.data(), bytes.size(), &reason);
            if (!written) {
                std::fprintf(stderr, "the stopped write: %s\n", reason.c_str());
            }
            _exit(written ? 0 : 1);
        }
        int status = 0;
        if (_pid < 0 || waitpid(_pid, &status, WUNTRACED) != _pid || !WIFSTOPPED(status)) {
            ADD_FAILURE() << "the write was not stopped halfway";
            _pid = -1;
        }
    }
    ~StoppedWriter()
    {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    StoppedWriter(const StoppedWriter&) = delete;
    StoppedWriter& operator=(const StoppedWriter&) = delete;

    bool stopped() const { return _pid > 0; }
    // Lets the write go on; true when it was made.
    bool goOn()
    {
        int status = 0;
        const bool made = kill(_pid, SIGCONT) == 0 && waitpid(_pid, &status, 0) == _pid && WIFEXITED(status)
            && WEXITSTATUS(status) == 0;
        _pid = -1;
        return made;
    }

private:
    pid_t _pid = -1;
};

// Makes everything in the folder an hour older, as if left for that long.
void ageByAnHour(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::last_write_time(entry.path(), entry.last_write_time() - std::chrono::hours(1));
    }
}

} // namespace

// Another process's write of the same file stopped halfway holds up no save,
// with or without locks, and its temporary is not taken from it, however long
// it has been stopped: once it goes on, its own save is made and stands.
TEST(RegularFile, AWriteStoppedHalfwayHoldsUpNoOtherWrite)
{
    for (const bool withoutLocks : { false, true }) {
        SCOPED_TRACE(withoutLocks ? "without locks" : "with locks");
        locksFail = withoutLocks;
        tvtest::TempDir folder;
        const std::filesystem::path file = folder.path() / "save.sav";
        StoppedWriter other(file, "the other game's");
        ASSERT_TRUE(other.stopped());
        // Stopped for an hour: only the other process being there tells
        // that its temporary is in use.
        ageByAnHour(folder.path());
        for (const char* bytes : { "first", "second", "third" }) {
            EXPECT_TRUE(write(file, bytes));
            EXPECT_EQ(readText(file), bytes);
        }
        EXPECT_TRUE(other.goOn());
        EXPECT_EQ(readText(file), "the other game's");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "save.sav" });
        locksFail = false;
    }
}

// Writes killed halfway do not pile up temporaries: with locks the next write
// clears them; without, once they have been left untouched for a while.
TEST(RegularFile, TemporariesOfKilledWritesAreCleared)
{
    for (const bool withoutLocks : { false, true }) {
        SCOPED_TRACE(withoutLocks ? "without locks" : "with locks");
        locksFail = withoutLocks;
        tvtest::TempDir folder;
        const std::filesystem::path file = folder.path() / "save.sav";
        for (int killed = 0; killed < 50; ++killed) {
            ASSERT_TRUE(StoppedWriter(file, "cut off").stopped());
            if (!withoutLocks) {
                ASSERT_TRUE(write(file, "kept"));
                ASSERT_EQ(namesIn(folder.path()), std::vector<std::string> { "save.sav" });
            }
        }
        if (withoutLocks) {
            ageByAnHour(folder.path());
            ASSERT_TRUE(write(file, "kept"));
        }
        EXPECT_EQ(readText(file), "kept");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "save.sav" });
        locksFail = false;
    }
}

// The fixed "<name>.tmp" of earlier versions, left by a killed write, that
// the player cannot write (mode 0444 after a restore, another user's after a
// run under sudo) blocks no save; it is cleared unless nothing can show that
// no write still uses it (another user's that cannot be read, changed lately).
TEST(RegularFile, TemporaryOfAnEarlierVersionNeverBlocksAWrite)
{
    const struct {
        const char* what;
        bool otherUser;
        std::filesystem::perms mode;
        bool old;
        bool cleared;
    } rows[] = {
        { "mode 0444", false, std::filesystem::perms(0444), false, true },
        { "another user's", true, std::filesystem::perms(0644), false, true },
        { "another user's, unreadable, an hour old", true, std::filesystem::perms(0600), true, true },
        { "another user's, unreadable, fresh", true, std::filesystem::perms(0600), false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.otherUser && geteuid() != 0) {
            std::printf("skipped: a file of another user needs a root runner\n");
            continue;
        }
        tvtest::TempDir folder;
        const std::filesystem::path temporary = folder.path() / "save.sav.tmp";
        folder.write("save.sav", "old");
        folder.write("save.sav.tmp", "half of a cut-off write");
        std::filesystem::permissions(temporary, row.mode);
        if (row.old) {
            std::filesystem::last_write_time(
                temporary, std::filesystem::last_write_time(temporary) - std::chrono::hours(1));
        }
        if (!row.otherUser && geteuid() == 0) {
            ASSERT_EQ(chown(temporary.c_str(), tvtest::kNonRootId, tvtest::kNonRootId), 0);
        }
        EXPECT_TRUE(tvtest::runAsNonRoot({ folder.path() }, [&] {
            for (const char* bytes : { "new", "newer" }) {
                EXPECT_TRUE(write(folder.path() / "save.sav", bytes));
                EXPECT_EQ(readText(folder.path() / "save.sav"), bytes);
            }
            std::vector<std::string> left { "save.sav" };
            if (!row.cleared) {
                left.push_back("save.sav.tmp");
            }
            EXPECT_EQ(namesIn(folder.path()), left);
        }));
    }
}

// A temporary left behind neither blocks the next write nor piles up: one a
// cut-off write left is taken over; a second name of another file at the
// temporary's name is set aside, that other file untouched.
TEST(RegularFile, TemporaryLeftAtItsNameNeverBlocksAWrite)
{
    for (const bool secondName : { false, true }) {
        SCOPED_TRACE(secondName ? "a second name of another file" : "left by a cut-off write");
        tvtest::TempDir folder;
        const std::filesystem::path file = folder.path() / "save.sav";
        const std::filesystem::path temporary = folder.path() / "save.sav.tmp";
        folder.write("save.sav", "old");
        if (secondName) {
            folder.write("other", "another file");
            std::filesystem::create_hard_link(folder.path() / "other", temporary);
        } else {
            folder.write("save.sav.tmp", "half of a longer cut-off write");
        }
        std::vector<std::string> notes;
        platform::WriteOptions options;
        options.note = [&notes](const std::string& line) { notes.push_back(line); };
        ASSERT_TRUE(write(file, "new", options));
        EXPECT_TRUE(write(file, "newer", options));
        EXPECT_EQ(readText(file), "newer");
        if (secondName) {
            EXPECT_EQ(readText(folder.path() / "other"), "another file");
            EXPECT_EQ(readText(folder.path() / "save.sav.tmp.corrupt-1"), "another file");
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find("save.sav.tmp' has a second name; kept as"), std::string::npos) << notes[0];
            EXPECT_EQ(namesIn(folder.path()),
                (std::vector<std::string> { "other", "save.sav", "save.sav.tmp.corrupt-1" }));
        } else {
            EXPECT_TRUE(notes.empty());
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "save.sav" });
        }
    }
}

// Setting aside takes the first free name and never replaces one, whatever
// stands there; a rename without replacing refuses a taken name.
TEST(RegularFile, SettingAsideNeverReplacesAName)
{
    tvtest::TempDir folder;
    const std::filesystem::path damaged = folder.path() / "save.sav";
    for (const char* first : { "file", "folder", "link" }) {
        SCOPED_TRACE(first);
        folder.write("save.sav", "damaged");
        const std::filesystem::path taken = folder.path() / "save.sav.corrupt-1";
        std::filesystem::remove_all(taken);
        std::filesystem::remove_all(folder.path() / "save.sav.corrupt-2");
        if (std::string(first) == "file") {
            folder.write("save.sav.corrupt-1", "kept earlier");
        } else if (std::string(first) == "folder") {
            std::filesystem::create_directory(taken);
        } else {
            std::filesystem::create_symlink("nowhere", taken);
        }
        const auto kind = std::filesystem::symlink_status(taken).type();
        EXPECT_EQ(platform::setAside(damaged.string()), (folder.path() / "save.sav.corrupt-2").string());
        EXPECT_EQ(std::filesystem::symlink_status(taken).type(), kind);
        EXPECT_EQ(readText(folder.path() / "save.sav.corrupt-2"), "damaged");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(damaged)));
    }
    EXPECT_EQ(readText(folder.path() / "save.sav.corrupt-1"), "");
    folder.write("a", "1");
    folder.write("b", "2");
    EXPECT_FALSE(platform::renameWithoutReplacing((folder.path() / "a").string(), (folder.path() / "b").string()));
    EXPECT_EQ(readText(folder.path() / "a") + readText(folder.path() / "b"), "12");
    EXPECT_EQ(platform::setAside((folder.path() / "missing").string()), "");
}

// A link is written through only when the caller vouches for what it read
// through it; otherwise the link is set aside and the file written in its
// place, and the file it named keeps its text.
TEST(RegularFile, LinkIsWrittenThroughOnlyWhenVouchedFor)
{
    for (const bool vouched : { true, false }) {
        SCOPED_TRACE(vouched ? "vouched for" : "not vouched for");
        tvtest::TempDir folder;
        tvtest::TempDir elsewhere;
        const std::string outside = elsewhere.write("settings.json", "{\n  \"editor.fontSize\": 14\n}\n");
        const std::filesystem::path link = folder.path() / "defaults.sav";
        std::filesystem::create_symlink(outside, link);
        std::vector<std::string> notes;
        platform::WriteOptions options;
        options.throughLink = vouched;
        options.note = [&notes](const std::string& line) { notes.push_back(line); };
        ASSERT_TRUE(write(link, "{}\n", options));
        if (vouched) {
            EXPECT_EQ(readText(outside), "{}\n");
            EXPECT_TRUE(std::filesystem::is_symlink(link));
            EXPECT_TRUE(notes.empty());
        } else {
            EXPECT_EQ(readText(outside), "{\n  \"editor.fontSize\": 14\n}\n");
            EXPECT_EQ(std::filesystem::symlink_status(link).type(), std::filesystem::file_type::regular);
            EXPECT_EQ(readText(link), "{}\n");
            EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "defaults.sav.corrupt-1"), outside);
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find("is not known to hold it; the link is kept as"), std::string::npos) << notes[0];
        }
    }
}

// A folder that can be written but not listed (mode 0333) cannot be synced:
// the rename happened, so the write counts, and the failed sync is a note.
TEST(RegularFile, WriteCountsWhenOnlyTheFolderSyncFails)
{
    tvtest::TempDir folder;
    EXPECT_TRUE(tvtest::runAsNonRoot({ folder.path() }, [&folder] {
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0333));
        std::vector<std::string> notes;
        platform::WriteOptions options;
        options.note = [&notes](const std::string& line) { notes.push_back(line); };
        EXPECT_TRUE(write(folder.path() / "save.sav", "progress", options));
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0700));
        EXPECT_EQ(readText(folder.path() / "save.sav"), "progress");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("cannot open the folder"), std::string::npos) << notes[0];
    }));
}

// A write that cannot be made, cut short as on a full disk or its sync or
// rename failing, is reported failed with its cause and leaves the folder as
// it was: the last good file byte for byte, no temporary left behind.
TEST(RegularFile, AFailedWriteLeavesTheLastGoodFileAndNoTemporary)
{
    std::vector<tvtest::SaveFault> faults(std::begin(tvtest::kSaveFaults), std::end(tvtest::kSaveFaults));
    faults.push_back({ "a sync that fails", EIO, [](const std::filesystem::path&) { syncsFail = true; } });
    faults.push_back(
        { "a rename that fails", EIO, [](const std::filesystem::path&) { renamesFail = true; } });
    for (const tvtest::SaveFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        tvtest::TempDir folder;
        const std::filesystem::path file = folder.path() / "save.sav";
        ASSERT_TRUE(write(file, wholeSave(0, 0, 2 * tvtest::kCutShortAt)));
        const std::string bytes = wholeSave(0, 1, 2 * tvtest::kCutShortAt + 1);
        const auto save = [&] {
            std::string reason;
            const bool written
                = platform::writeFileAtomically(file.string(), bytes.data(), bytes.size(), &reason);
            EXPECT_TRUE(reason.find(std::strerror(fault.error)) != std::string::npos)
                << "reason: '" << reason << "'";
            return written;
        };
        EXPECT_TRUE(tvtest::saveFailsCleanly(fault, file, save));
    }
}
