/*
 * Maps bare names to files in one folder and wraps the platform's regular-file reads, atomic
 * writes and non-replacing rename. Each public operation first checks the name and logs a refusal
 * that names the operation. Two test hooks shape the results: a count of writes to fail, and a
 * read limit that shortens fileRead and makes readFile fail. Two name sets make each write failure
 * and each write note log only once.
 */
#include "platform/steam/RemoteStorage.h"

#include "base/LogText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace steam {

RemoteStorage::RemoteStorage(std::string folder)
    : _folder(std::move(folder))
{
    // An empty folder stays empty, so pathOf then yields the bare name.
    if (!_folder.empty() && _folder.back() != '/') {
        _folder += '/';
    }
}

bool RemoteStorage::isValidFileName(const std::string& name)
{
    // ".." is refused anywhere in the name, so "a..b" fails just as "../x" does.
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
    base::logLine("RemoteStorage: %s refused the file name '%s'", operation, name.c_str());
    return false;
}

} // namespace

bool RemoteStorage::fileExists(const std::string& name) const
{
    std::error_code error;
    // Any error leaves the answer false; is_regular_file follows links, so a link to a regular
    // file counts.
    return checkName(name, "FileExists") && fs::is_regular_file(pathOf(name), error);
}

bool RemoteStorage::nameInUse(const std::string& name) const
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as in use.
    return checkName(name, "nameInUse") && fs::exists(fs::symlink_status(pathOf(name), error));
}

int32_t RemoteStorage::getFileSize(const std::string& name) const
{
    if (!fileExists(name)) {
        return 0;
    }
    std::error_code error;
    const auto size = fs::file_size(pathOf(name), error);
    // A size beyond INT32_MAX cannot be returned and reads as 0, like a missing file.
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
    // With a read limit of 10 and a size of 100, only 10 bytes are requested; unlike readFile, the
    // shortened read is not turned into a failure.
    const int32_t wanted = _readLimit >= 0 && _readLimit < size ? _readLimit : size;
    std::string bytes;
    if (platform::readRegularFile(pathOf(name), static_cast<std::size_t>(wanted), &bytes) != platform::FileRead::Read) {
        return 0;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

platform::FileRead RemoteStorage::readFile(
    const std::string& name, std::size_t limit, std::string* bytes, std::string* reason) const
{
    bytes->clear();
    if (!checkName(name, "readFile")) {
        *reason = "the file name is refused";
        return platform::FileRead::Failed;
    }
    const platform::FileRead read = platform::readRegularFile(pathOf(name), limit, bytes, reason);
    // The read uses the full limit and is checked against the read limit afterwards: a limit of 10
    // on a 25-byte file gives "read 10 of the 25 bytes of 'x'" and an empty result.
    if (read == platform::FileRead::Read && _readLimit >= 0 && bytes->size() > static_cast<std::size_t>(_readLimit)) {
        *reason = "read " + std::to_string(_readLimit) + " of the " + std::to_string(bytes->size()) + " bytes of '"
            + name + "'";
        bytes->clear();
        return platform::FileRead::Failed;
    }
    return read;
}

bool RemoteStorage::fileWrite(const std::string& name, const void* bytes, int32_t size, bool throughLink)
{
    if (!checkName(name, "FileWrite") || size < 0 || (bytes == nullptr && size > 0)) {
        return false;
    }
    // Injected failures are used up only by writes whose name and arguments passed the checks.
    if (_failingWrites > 0) {
        --_failingWrites;
        base::logLine("RemoteStorage: write of '%s' failed (injected)", name.c_str());
        return false;
    }
    std::string reason;
    platform::WriteOptions options;
    options.throughLink = throughLink;
    options.note = [this](const std::string& line) {
        // Each note line is logged once for the object's lifetime.
        if (_notes.insert(line).second) {
            base::logLine("RemoteStorage: %s", line.c_str());
        }
    };
    if (platform::writeFileAtomically(pathOf(name), bytes, static_cast<std::size_t>(size), &reason, options)) {
        _unwritable.erase(name);
        return true;
    }
    // Only the first failure for a name is logged; a later success erases the name, so the next
    // failure logs again.
    if (_unwritable.insert(name).second) {
        base::logLine("RemoteStorage: %s; its later failed writes are not logged", reason.c_str());
    }
    return false;
}

bool RemoteStorage::fileRename(const std::string& from, const std::string& to)
{
    if (!checkName(from, "FileRename") || !checkName(to, "FileRename")) {
        return false;
    }
    if (platform::renameWithoutReplacing(pathOf(from), pathOf(to))) {
        return true;
    }
    // A target that already exists is an expected refusal and is not logged.
    if (errno != EEXIST) {
        base::logLine(
            "RemoteStorage: cannot rename '%s' to '%s': %s", from.c_str(), to.c_str(), std::strerror(errno));
    }
    return false;
}

} // namespace steam
