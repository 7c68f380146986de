#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

enum class FileRead { Read, Missing, NotRegular, Failed };

// Reads at most `limit` bytes from the start of the file at `path` into
// `bytes` (asking for one byte more than a cap shows a file beyond it); the
// buffer grows with what is read, from the file's size, never past `limit`.
// Only a regular file is read: the open never blocks (it is non-blocking),
// and anything else under the name (a FIFO, a device, a socket, a folder, a
// link loop), also behind a link, is NotRegular. Missing when nothing stands
// under the name (or a folder on its way is missing or a file, or a link
// leads nowhere); Failed when a file stands there but cannot be opened or
// read (no permission, an I/O error), with the cause in `reason` when given.
FileRead readRegularFile(
    const std::string& path, std::size_t limit, std::string* bytes, std::string* reason = nullptr);

// How writeFileAtomically treats a link at the path, and where it says what
// it did besides writing.
struct WriteOptions {
    // True: a link to a regular file is written through (that file is
    // replaced in its own folder and the link stays). False: such a link is
    // set aside like a damaged file and a file is written in its place.
    bool throughLink = false;
    // Gets one line for each thing done on the way (an obstacle or a link set
    // aside, a folder that could not be synced); may be empty.
    std::function<void(const std::string&)> note;
};

// Replaces the file at `path` with the bytes, so that a crash or a power cut
// leaves either the old file or the new one: the bytes go to a temporary of
// this write's own beside the file ("<path>.tmp-<pid>-<n>", made afresh, never
// through a link), which is synced and renamed over the file, and then the
// folder is synced. No write waits on another: a second process writing the
// same file uses its own temporary, and the last rename stands. The temporary
// is locked while it is written (where the file system has locks); first the
// temporaries that killed writes left are removed, those whose lock can be
// taken, or, where no lock can be tried, those of a process that is gone and
// unchanged for ten minutes. The "<path>.tmp" of earlier versions is such a
// leftover; anything but a file of its own there (a FIFO, a link, a folder, a
// second name of another file) is set aside as the first free
// "<path>.tmp.corrupt-<n>" with a note. When `path` is a link to a regular
// file that may be written through but whose folder cannot be written, the
// link is set aside and a file written in its place, with a note. The rename
// is the write: a folder that cannot be synced afterwards is only noted. False
// on any failure, with its cause in `reason`; the old file is then untouched.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, std::string* reason,
    const WriteOptions& options = {});

// Renames `from` to `to` only when nothing stands at `to`; false (errno
// EEXIST) when something does, or on any other failure.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Renames what stands at `path` to the first free "<path>.corrupt-<n>"
// (n = 1, 2, ...), never replacing anything; that name, or empty when it
// could not be moved.
std::string setAside(const std::string& path);

// Opens a regular file for writing, created (mode 0644 less the umask) or
// emptied, without following a link at the name and without waiting on a
// FIFO; -1 when it cannot be opened or something else stands there. Uses
// only async-signal-safe calls.
int openRegularFileForWriting(const char* path);

} // namespace platform
