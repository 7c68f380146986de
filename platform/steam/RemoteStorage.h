#pragma once

#include "platform/RegularFile.h"

#include <cstdint>
#include <set>
#include <string>

namespace steam {

// The storefront's remote storage, kept as plain files in one folder (the
// game's writable folder). Only bare names are accepted: a name that is empty,
// holds '/', '\\' or "..", or starts with '.', is refused with a log line.
// Writes go to a temporary file that is flushed and renamed over the old one,
// so a crash leaves either the old or the new file, never a torn one.
// Main thread only.
class RemoteStorage {
public:
    explicit RemoteStorage(std::string folder);

    static bool isValidFileName(const std::string& name);

    // Whether a regular file is stored under the name.
    bool fileExists(const std::string& name) const;
    // Whether anything (a file, a folder, ...) stands under the name.
    bool nameInUse(const std::string& name) const;
    // The file's size in bytes; 0 when it does not exist or cannot be examined.
    int32_t getFileSize(const std::string& name) const;
    // Reads up to `size` bytes of a regular file into `buffer`; the count
    // read, 0 on failure or when something else stands under the name (the
    // open never waits on a FIFO).
    int32_t fileRead(const std::string& name, void* buffer, int32_t size) const;
    // Reads up to `limit` bytes of the file into `bytes` and tells what stands
    // under the name (see platform::readRegularFile); a read cut short by the
    // read limit below is Failed, as a short read is.
    platform::FileRead readFile(
        const std::string& name, std::size_t limit, std::string* bytes, std::string* reason) const;
    // Replaces the file with the bytes; false when nothing was written. A
    // failed write of a name is logged once, until a write of it succeeds
    // again, so an unusable folder does not log every save; so is each other
    // line about the write (see platform::writeFileAtomically). A link to a
    // regular file under the name is written through only with
    // `throughLink` (the caller read its own file through it); otherwise it is
    // set aside and a file written in its place.
    bool fileWrite(const std::string& name, const void* bytes, int32_t size, bool throughLink = false);
    // Renames what stands under `from` (a file or a folder); refuses to
    // replace anything that stands under `to`, also when it appears meanwhile.
    bool fileRename(const std::string& from, const std::string& to);

    const std::string& folder() const { return _folder; }
    std::string pathOf(const std::string& name) const;

    // Test hooks: the next `count` writes fail; reads get at most `limit`
    // bytes (-1: no limit), as a short read would (readFile then fails).
    void failNextWrites(int count) { _failingWrites = count; }
    void setReadLimit(int32_t limit) { _readLimit = limit; }

private:
    std::string _folder;
    int _failingWrites = 0;
    int32_t _readLimit = -1;
    // Names whose last write failed and was logged.
    std::set<std::string> _unwritable;
    // Lines about writes already logged.
    std::set<std::string> _notes;
};

} // namespace steam
