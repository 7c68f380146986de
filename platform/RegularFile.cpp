#include "platform/RegularFile.h"

#include "base/LogText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Set-aside names tried before giving up.
constexpr int kMaxAsideNames = 1000;
// How long a write waits for another process's write of the same file.
constexpr auto kLockWait = std::chrono::seconds(5);
// Times the temporary may be lost to other writes before a write gives up.
constexpr int kMaxTakeRounds = 1000;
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
    return "'" + base::escapedForLog(path) + "'";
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

enum class Attempt { Written, ObstacleMoved, FolderRefused, Failed };

// Locks the temporary against another process writing the same file, waiting
// for that write to end; false when it has not ended by `deadline`. A file
// system without locks leaves it unlocked.
bool lockTemporary(int fd, std::chrono::steady_clock::time_point deadline)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        const timespec pause { 0, 1000000 };
        ::nanosleep(&pause, nullptr);
    }
    return true;
}

// Moves what stands at the temporary's name (not a file of its own) out of
// the way, so that the write can be tried again.
Attempt obstacleAtTemporary(const std::string& target, const std::string& temporary, const struct stat& status,
    const WriteOptions& options, std::string* reason)
{
    const std::string what = S_ISREG(status.st_mode)
        ? quoted(temporary) + " has a second name"
        : quoted(temporary) + " is " + kindOf(status.st_mode) + ", not a file";
    const std::string aside = setAside(temporary);
    if (aside.empty()) {
        fail(reason, "cannot write " + quoted(target) + ": " + what + ", and cannot be set aside");
        return Attempt::Failed;
    }
    note(options, what + "; kept as " + quoted(aside));
    return Attempt::ObstacleMoved;
}

// Opens, locks and empties the temporary of `target`: created afresh, or one
// a cut-off write left, once no other write holds it. -1 with `attempt` set
// when it cannot be had.
int takeTemporary(const std::string& target, const std::string& temporary, const WriteOptions& options,
    Attempt* attempt, std::string* reason)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    *attempt = Attempt::Failed;
    for (int round = 0; round < kMaxTakeRounds; ++round) {
        // O_EXCL: fails on anything already at the name, a link included, so
        // nothing there is opened by this call.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            fail(reason, "cannot create " + quoted(temporary) + ": " + std::strerror(error));
            if (error == EACCES || error == EPERM || error == EROFS) {
                *attempt = Attempt::FolderRefused;
            }
            return -1;
        }
        if (fd < 0) {
            struct stat status {};
            if (::lstat(temporary.c_str(), &status) != 0) {
                continue;
            }
            if (!S_ISREG(status.st_mode) || status.st_nlink != 1) {
                *attempt = obstacleAtTemporary(target, temporary, status, options, reason);
                return -1;
            }
            // Something else may have taken the name since: O_NOFOLLOW
            // refuses a link and O_NONBLOCK keeps a FIFO from being waited on.
            fd = ::open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) {
                continue;
            }
        }
        FileDescriptor file(fd);
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            continue;
        }
        if (!lockTemporary(fd, deadline)) {
            fail(reason, "cannot write " + quoted(target) + ": another write of it does not end");
            return -1;
        }
        // The write that held it may have published it or removed it meanwhile.
        struct stat named {};
        if (::lstat(temporary.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            fail(reason, "cannot empty " + quoted(temporary) + ": " + std::strerror(errno));
            return -1;
        }
        return file.release();
    }
    fail(reason, "cannot write " + quoted(target) + ": its temporary keeps changing hands");
    return -1;
}

Attempt writeOnce(const std::string& target, const void* bytes, std::size_t size, const WriteOptions& options,
    std::string* reason)
{
    const std::string temporary = target + ".tmp";
    Attempt attempt = Attempt::Failed;
    FileDescriptor file(takeTemporary(target, temporary, options, &attempt, reason));
    if (file.get() < 0) {
        return attempt;
    }
    // The lock is held until the temporary is renamed: no other write touches it.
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

// One write, tried once more when an obstacle was moved out of its way.
Attempt writeOrRetry(const std::string& target, const void* bytes, std::size_t size, const WriteOptions& options,
    std::string* reason)
{
    Attempt attempt = writeOnce(target, bytes, size, options, reason);
    if (attempt == Attempt::ObstacleMoved) {
        attempt = writeOnce(target, bytes, size, options, reason);
    }
    if (attempt == Attempt::ObstacleMoved) {
        fail(reason, "cannot write " + quoted(target) + ": something stands at its temporary's name again");
        return Attempt::Failed;
    }
    return attempt;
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
        return writeOrRetry(path, bytes, size, options, reason) == Attempt::Written;
    }
    if (!options.throughLink) {
        return setLinkAside(path, "it links to " + quoted(linked) + ", which is not known to hold it", options, reason)
            && writeOrRetry(path, bytes, size, options, reason) == Attempt::Written;
    }
    const Attempt attempt = writeOrRetry(linked, bytes, size, options, reason);
    if (attempt != Attempt::FolderRefused) {
        return attempt == Attempt::Written;
    }
    // Progress kept here beats progress lost at every save.
    return setLinkAside(path, "the folder of " + quoted(linked) + ", which it links to, cannot be written", options,
               reason)
        && writeOrRetry(path, bytes, size, options, reason) == Attempt::Written;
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
