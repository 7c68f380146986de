#include "platform/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Set-aside names tried before giving up.
constexpr int kMaxAsideNames = 1000;
// Names tried for a write's temporary before it gives up.
constexpr int kMaxMakeRounds = 100;
// Seconds a temporary that no lock can vouch for stays unchanged before it
// counts as left over.
constexpr std::time_t kStaleAge = 600;
// The least a read's buffer grows by once the file is longer than it said.
constexpr std::size_t kMinGrowth = 4096;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : _fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    // Closes now; false when the close reported an error.
    bool close()
    {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }
    // Hands the descriptor over; it is no longer closed here.
    int release()
    {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

FileRead failed(std::string* reason, const std::string& path, const char* what, int error)
{
    if (reason) {
        *reason = "cannot " + std::string(what) + " " + quoted(path) + ": " + std::strerror(error);
    }
    return FileRead::Failed;
}

bool fail(std::string* reason, std::string text)
{
    *reason = std::move(text);
    return false;
}

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISLNK(mode)) {
        return "a link";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

// The folder a path lies in, "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link at `path` names, when it is a link to a regular file;
// empty otherwise (also when the link cannot be resolved).
std::string linkedFile(const std::string& path)
{
    struct stat link {};
    struct stat file {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || ::stat(path.c_str(), &file) != 0
        || !S_ISREG(file.st_mode)) {
        return {};
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

void note(const WriteOptions& options, const std::string& line)
{
    if (options.note) {
        options.note(line);
    }
}

bool writeAll(int fd, const void* bytes, std::size_t size)
{
    const auto* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t count = ::write(fd, at, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// Syncs the folder so that a rename in it outlasts a power cut.
bool syncFolder(const std::string& folder, std::string* reason)
{
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) {
        return fail(reason, "cannot open the folder " + quoted(folder) + " to sync it: " + std::strerror(errno));
    }
    // Some file systems cannot sync a folder; they keep a rename as it is.
    if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        return fail(reason, "cannot sync the folder " + quoted(folder) + ": " + std::strerror(errno));
    }
    return true;
}

// Open errors that mean the name holds no regular file: a link loop, a
// socket or a device without its driver, a folder opened for writing.
bool isNotAFileError(int error)
{
    return error == ELOOP || error == ENXIO || error == ENODEV || error == EISDIR;
}

enum class Attempt { Written, FolderRefused, Failed };

enum class Lock { Held, HeldElsewhere, Unsupported };

// Takes the lock of an open file without waiting. A file system without locks
// (ENOLCK, EOPNOTSUPP) answers Unsupported.
Lock lockWithoutWaiting(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unsupported;
    }
    return Lock::Held;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The part of a path after its last '/'.
std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process that made a temporary of `file` named "<file>.tmp-<pid>-<n>";
// 0 when the name is no such temporary.
pid_t writerOf(const std::string& name, const std::string& file)
{
    const std::string prefix = file + ".tmp-";
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const std::size_t dash = name.find('-', prefix.size());
    const auto allDigits = [](const std::string& text) {
        return !text.empty() && text.size() <= 9
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !allDigits(name.substr(prefix.size(), dash - prefix.size()))
        || !allDigits(name.substr(dash + 1))) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(name.substr(prefix.size(), dash - prefix.size())));
}

// Removes the regular file `name` in the folder `folder` when no write can
// still be using it. A write holds the lock of its temporary from just after
// making it until it is renamed, so a file whose lock can be taken is left
// over, and it is removed while the lock is held. Where no lock can be tried
// (a file system without locks, a file of another user that cannot be
// opened), only a file unchanged for kStaleAge whose writer (`writer`, 0 when
// the name tells none) is gone is removed.
void removeIfLeftOver(int folder, const std::string& name, pid_t writer)
{
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
        || named.st_nlink != 1) {
        return;
    }
    const FileDescriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() >= 0) {
        struct stat held {};
        if (::fstat(file.get(), &held) != 0 || !sameFile(held, named)) {
            return;
        }
        const Lock lock = lockWithoutWaiting(file.get());
        if (lock == Lock::HeldElsewhere) {
            return;
        }
        if (lock == Lock::Held) {
            // Only while the name still holds the locked file: a write that
            // renamed it has published it.
            struct stat now {};
            if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, held)) {
                ::unlinkat(folder, name.c_str(), 0);
            }
            return;
        }
    }
    // EPERM: the writer lives, as another user.
    if (writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM)) {
        return;
    }
    if (std::time(nullptr) - named.st_mtime < kStaleAge) {
        return;
    }
    ::unlinkat(folder, name.c_str(), 0);
}

// Clears what killed writes of `target` left in its folder: their own
// temporaries ("<target>.tmp-<pid>-<n>"), and the fixed "<target>.tmp" of
// earlier versions, which is set aside with a note when it holds no file of
// its own (a FIFO, a link, a folder, a second name of another file). Nothing
// here can fail or hold up the write.
void clearLeftovers(const std::string& target, const WriteOptions& options)
{
    const std::string folderPath = folderOf(target);
    const std::string file = nameOf(target);
    DIR* listing = ::opendir(folderPath.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == file + ".tmp" || writerOf(name, file) > 0) {
            names.push_back(name);
        }
    }
    const int folder = ::dirfd(listing);
    for (const std::string& name : names) {
        if (name != file + ".tmp") {
            removeIfLeftOver(folder, name, writerOf(name, file));
            continue;
        }
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISREG(status.st_mode) && status.st_nlink == 1) {
            removeIfLeftOver(folder, name, 0);
            continue;
        }
        const std::string temporary = target + ".tmp";
        const std::string what = S_ISREG(status.st_mode)
            ? quoted(temporary) + " has a second name"
            : quoted(temporary) + " is " + kindOf(status.st_mode) + ", not a file";
        const std::string aside = setAside(temporary);
        note(options,
            aside.empty() ? what + ", and cannot be set aside" : what + "; kept as " + quoted(aside));
    }
    ::closedir(listing);
}

// A name for a temporary of `target` that no other write uses.
std::string freshTemporaryName(const std::string& target)
{
    static std::atomic<unsigned long> made { 0 };
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

// Makes a temporary of this write's own beside `target`, locked (where the
// file system has locks) so that no clearing of leftovers removes it; its
// name in `temporary`. -1 with `attempt` set when none can be made.
int makeTemporary(const std::string& target, std::string* temporary, Attempt* attempt, std::string* reason)
{
    *attempt = Attempt::Failed;
    for (int round = 0; round < kMaxMakeRounds; ++round) {
        *temporary = freshTemporaryName(target);
        // O_EXCL: fails on anything already at the name, a link included.
        constexpr int kMake = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
        FileDescriptor file(::open(temporary->c_str(), kMake, 0666));
        if (file.get() < 0 && errno == EEXIST) {
            continue;
        }
        if (file.get() < 0) {
            const int error = errno;
            fail(reason, "cannot create " + quoted(*temporary) + ": " + std::strerror(error));
            if (error == EACCES || error == EPERM || error == EROFS) {
                *attempt = Attempt::FolderRefused;
            }
            return -1;
        }
        const Lock lock = lockWithoutWaiting(file.get());
        if (lock == Lock::HeldElsewhere) {
            // A clearing of leftovers took it before this write could; it
            // removes it.
            continue;
        }
        struct stat held {};
        struct stat named {};
        if (lock == Lock::Held
            && (::fstat(file.get(), &held) != 0 || ::lstat(temporary->c_str(), &named) != 0
                || !sameFile(held, named))) {
            continue;
        }
        return file.release();
    }
    fail(reason, "cannot write " + quoted(target) + ": no temporary of its own can be made beside it");
    return -1;
}

Attempt writeOnce(const std::string& target, const void* bytes, std::size_t size, const WriteOptions& options,
    std::string* reason)
{
    clearLeftovers(target, options);
    std::string temporary;
    Attempt attempt = Attempt::Failed;
    FileDescriptor file(makeTemporary(target, &temporary, &attempt, reason));
    if (file.get() < 0) {
        return attempt;
    }
    // The lock is held until the temporary is renamed.
    if (!writeAll(file.get(), bytes, size) || ::fsync(file.get()) != 0
        || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(reason, "cannot write " + quoted(target) + ": " + std::strerror(error));
        return Attempt::Failed;
    }
    file.close();
    std::string unsynced;
    if (!syncFolder(folderOf(target), &unsynced)) {
        note(options, "wrote " + quoted(target) + " but " + unsynced);
    }
    return Attempt::Written;
}

// Sets the link at `path` aside so that a file can be written in its place.
bool setLinkAside(const std::string& path, const std::string& why, const WriteOptions& options, std::string* reason)
{
    const std::string aside = setAside(path);
    if (aside.empty()) {
        return fail(reason, "cannot write " + quoted(path) + ": " + why + ", and the link cannot be set aside");
    }
    note(options,
        quoted(path) + ": " + why + "; the link is kept as " + quoted(aside) + " and a file written in its place");
    return true;
}

} // namespace

FileRead readRegularFile(const std::string& path, std::size_t limit, std::string* bytes, std::string* reason)
{
    bytes->clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return FileRead::Missing;
        }
        return isNotAFileError(errno) ? FileRead::NotRegular : failed(reason, path, "open", errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return failed(reason, path, "examine", errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return FileRead::NotRegular;
    }
    // Room for the file and one byte more, which shows its end; it grows
    // should the file grow while it is read.
    bytes->resize(std::min(limit, static_cast<std::size_t>(status.st_size) + 1));
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes->size()) {
            bytes->resize(std::min(limit, std::max(kMinGrowth, 2 * got)));
        }
        const ssize_t count = ::read(file.get(), bytes->data() + got, bytes->size() - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            bytes->clear();
            return failed(reason, path, "read", error);
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    bytes->resize(got);
    return FileRead::Read;
}

bool writeFileAtomically(
    const std::string& path, const void* bytes, std::size_t size, std::string* reason, const WriteOptions& options)
{
    const std::string linked = linkedFile(path);
    if (linked.empty()) {
        return writeOnce(path, bytes, size, options, reason) == Attempt::Written;
    }
    if (!options.throughLink) {
        return setLinkAside(path, "it links to " + quoted(linked) + ", which is not known to hold it", options, reason)
            && writeOnce(path, bytes, size, options, reason) == Attempt::Written;
    }
    const Attempt attempt = writeOnce(linked, bytes, size, options, reason);
    if (attempt != Attempt::FolderRefused) {
        return attempt == Attempt::Written;
    }
    // Progress kept here beats progress lost at every save.
    return setLinkAside(path, "the folder of " + quoted(linked) + ", which it links to, cannot be written", options,
               reason)
        && writeOnce(path, bytes, size, options, reason) == Attempt::Written;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // The file system cannot refuse a replacing rename; a second name made
    // with link() is refused when the name is taken.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    struct stat status {};
    if (errno != EPERM || ::lstat(from.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    // A folder has no second name; its rename replaces at most an empty folder.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string setAside(const std::string& path)
{
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (renameWithoutReplacing(path, aside)) {
            return aside;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

int openRegularFileForWriting(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    // Emptied only once it is known to be a regular file.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace platform
