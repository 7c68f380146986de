#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

private:
    int _fd;
};

FileRead failed(std::string* reason, const std::string& path, const char* what, int error)
{
    if (reason) {
        *reason = "cannot " + std::string(what) + " '" + path + "': " + std::strerror(error);
    }
    return FileRead::Failed;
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

} // namespace platform
