#pragma once

// What a hostile data folder can leave at a file's name: a FIFO (opening it
// for a read or a write would wait), a link to a file elsewhere (a write would
// go through it) or a folder.

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace tvtest {

struct HostileEntry {
    // As the game's log names it ("is a FIFO, not a file").
    const char* kind;
    std::filesystem::file_type type;
};

inline constexpr HostileEntry kHostileEntries[] = {
    { "a FIFO", std::filesystem::file_type::fifo },
    { "a link", std::filesystem::file_type::symlink },
    { "a folder", std::filesystem::file_type::directory },
};

// Makes the entry at the path; a link points at the target. False when it
// cannot be made.
inline bool plantHostileEntry(const std::filesystem::path& path, std::filesystem::file_type type,
    const std::filesystem::path& linkTarget)
{
    std::error_code error;
    switch (type) {
    case std::filesystem::file_type::fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case std::filesystem::file_type::symlink:
        std::filesystem::create_symlink(linkTarget, path, error);
        return !error;
    default:
        return std::filesystem::create_directory(path, error);
    }
}

} // namespace tvtest
