#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class FileRead { Read, Missing, NotRegular, Failed };

// Reads at most `limit` bytes from the start of the file at `path` into
// `bytes` (asking for one byte more than a cap shows a file beyond it). Only a
// regular file is read: the open never blocks (it is non-blocking), and a FIFO,
// a device, a socket or a folder under the name, also behind a link, is
// NotRegular. Missing when nothing stands under the name (or a folder on its
// way is missing or a file, or a link leads nowhere); Failed when it cannot be
// opened or read (no permission, a link loop, an I/O error), with the cause in
// `reason` when given.
FileRead readRegularFile(
    const std::string& path, std::size_t limit, std::string* bytes, std::string* reason = nullptr);

// Replaces the file at `path` with the bytes, so that a crash or a power cut
// leaves either the old file or the new one: the bytes go to "<path>.tmp",
// which is synced and renamed over the file, and then the folder is synced.
// The temporary is created afresh and never opened through a link or waited
// on: a regular one left by a cut-off write is removed first, and anything
// else standing there (a FIFO, a link, a folder) fails this write and is
// renamed to the first free "<path>.tmp.corrupt-<n>" so that the next write
// goes through. When `path` is a link to a regular file, that file is
// replaced (its temporary in its own folder) and the link stays; any other
// link is replaced like a file. False on any failure, with its cause in
// `reason`; the old file is then untouched and the temporary removed.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, std::string* reason);

// Opens a regular file for writing, created (mode 0644 less the umask) or
// emptied, without following a link at the name and without waiting on a
// FIFO; -1 when it cannot be opened or something else stands there. Uses
// only async-signal-safe calls.
int openRegularFileForWriting(const char* path);

} // namespace platform
