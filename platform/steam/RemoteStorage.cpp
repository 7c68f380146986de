#include "platform/steam/RemoteStorage.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace steam {

RemoteStorage::RemoteStorage(std::string folder)
    : _folder(std::move(folder))
{
    if (!_folder.empty() && _folder.back() != '/') {
        _folder += '/';
    }
}

bool RemoteStorage::isValidFileName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find("..") == std::string::npos
        && name.find('\0') == std::string::npos;
}

std::string RemoteStorage::pathOf(const std::string& name) const
{
    return _folder + name;
}

namespace {

bool checkName(const std::string& name, const char* operation)
{
    if (RemoteStorage::isValidFileName(name)) {
        return true;
    }
    std::fprintf(stderr, "RemoteStorage: %s refused the file name '%s'\n", operation, name.c_str());
    return false;
}

} // namespace

bool RemoteStorage::fileExists(const std::string& name) const
{
    std::error_code error;
    return checkName(name, "FileExists") && fs::is_regular_file(pathOf(name), error);
}

bool RemoteStorage::nameInUse(const std::string& name) const
{
    std::error_code error;
    return checkName(name, "nameInUse") && fs::exists(fs::symlink_status(pathOf(name), error));
}

int32_t RemoteStorage::getFileSize(const std::string& name) const
{
    if (!fileExists(name)) {
        return 0;
    }
    std::error_code error;
    const auto size = fs::file_size(pathOf(name), error);
    if (error || size > static_cast<std::uintmax_t>(INT32_MAX)) {
        return 0;
    }
    return static_cast<int32_t>(size);
}

int32_t RemoteStorage::fileRead(const std::string& name, void* buffer, int32_t size) const
{
    if (!checkName(name, "FileRead") || buffer == nullptr || size <= 0) {
        return 0;
    }
    const int32_t wanted = _readLimit >= 0 && _readLimit < size ? _readLimit : size;
    std::string bytes;
    if (platform::readRegularFile(pathOf(name), static_cast<std::size_t>(wanted), &bytes) != platform::FileRead::Read) {
        return 0;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

bool RemoteStorage::fileWrite(const std::string& name, const void* bytes, int32_t size)
{
    if (!checkName(name, "FileWrite") || size < 0 || (bytes == nullptr && size > 0)) {
        return false;
    }
    if (_failingWrites > 0) {
        --_failingWrites;
        std::fprintf(stderr, "RemoteStorage: write of '%s' failed (injected)\n", name.c_str());
        return false;
    }
    std::string reason;
    if (writeFileAtomically(pathOf(name), bytes, static_cast<std::size_t>(size), &reason)) {
        _unwritable.erase(name);
        return true;
    }
    if (_unwritable.insert(name).second) {
        std::fprintf(stderr, "RemoteStorage: %s; its later failed writes are not logged\n", reason.c_str());
    }
    return false;
}

bool RemoteStorage::fileRename(const std::string& from, const std::string& to)
{
    if (!checkName(from, "FileRename") || !checkName(to, "FileRename") || nameInUse(to)) {
        return false;
    }
    std::error_code error;
    fs::rename(pathOf(from), pathOf(to), error);
    if (error) {
        std::fprintf(stderr, "RemoteStorage: cannot rename '%s' to '%s': %s\n", from.c_str(), to.c_str(),
            error.message().c_str());
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, std::string* reason)
{
    auto fail = [reason](const std::string& text) {
        if (reason) {
            *reason = text;
        } else {
            std::fprintf(stderr, "RemoteStorage: %s\n", text.c_str());
        }
        return false;
    };
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return fail("cannot create '" + temporary + "': " + std::strerror(errno));
    }
    bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    const std::string failure = "cannot write '" + path + "': " + std::strerror(errno);
    std::remove(temporary.c_str());
    return fail(failure);
}

} // namespace steam
