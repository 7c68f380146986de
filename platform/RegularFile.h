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
// way is missing or a file); Failed when it
// cannot be opened or read, with the cause in `reason` when given.
FileRead readRegularFile(
    const std::string& path, std::size_t limit, std::string* bytes, std::string* reason = nullptr);

} // namespace platform
