#include "platform/RegularFile.h"

#include "platform/LogText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Set-aside names tried before giving up.
constexpr int kMaxAsideNames = 1000;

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

private:
    int _fd;
};

std::string quoted(const std::string& path)
{
    return "'" + escapedForLog(path) + "'";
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

// Where a write of `path` goes: the file a link to a regular file names, else
// the path itself. False when such a link cannot be resolved.
bool writeTarget(const std::string& path, std::string* target, std::string* reason)
{
    *target = path;
    struct stat link {};
    struct stat file {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || ::stat(path.c_str(), &file) != 0
        || !S_ISREG(file.st_mode)) {
        return true;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return fail(reason, "cannot follow the link " + quoted(path) + ": " + std::strerror(errno));
    }
    *target = resolved;
    std::free(resolved);
    return true;
}

// Something other than a regular file stands at the temporary's name: this
// write of `target` fails, and it is moved out of the way of the next one.
bool obstacleAtTemporary(const std::string& target, const std::string& temporary, std::string* reason)
{
    const std::string failure = "cannot write " + quoted(target) + ": ";
    struct stat status {};
    // A regular file there is another write's own temporary (the stale one was removed).
    if (::lstat(temporary.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return fail(reason, failure + "cannot create " + quoted(temporary) + ": " + std::strerror(EEXIST));
    }
    const std::string what = failure + quoted(temporary) + " is " + kindOf(status.st_mode) + ", not a file";
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = temporary + ".corrupt-" + std::to_string(n);
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) == 0 || errno != ENOENT) {
            continue;
        }
        if (::rename(temporary.c_str(), aside.c_str()) != 0) {
            break;
        }
        return fail(reason, what + " (kept as " + quoted(aside) + ")");
    }
    return fail(reason, what + ", and cannot be set aside");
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

} // namespace

FileRead readRegularFile(const std::string& path, std::size_t limit, std::string* bytes, std::string* reason)
{
    bytes->clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : failed(reason, path, "open", errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return failed(reason, path, "examine", errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return FileRead::NotRegular;
    }
    bytes->resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t count = ::read(file.get(), bytes->data() + got, limit - got);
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

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, std::string* reason)
{
    std::string target;
    if (!writeTarget(path, &target, reason)) {
        return false;
    }
    const std::string temporary = target + ".tmp";
    struct stat left {};
    if (::lstat(temporary.c_str(), &left) == 0 && S_ISREG(left.st_mode)) {
        ::unlink(temporary.c_str());
    }
    // O_EXCL and O_NOFOLLOW: a link at the name is never followed; O_NONBLOCK:
    // nothing there is waited on.
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (errno == EEXIST) {
            return obstacleAtTemporary(target, temporary, reason);
        }
        return fail(reason, "cannot create " + quoted(temporary) + ": " + std::strerror(errno));
    }
    bool ok = writeAll(file.get(), bytes, size);
    ok = ::fsync(file.get()) == 0 && ok;
    ok = file.close() && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(reason, "cannot write " + quoted(target) + ": " + std::strerror(error));
    }
    return syncFolder(folderOf(target), reason);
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
