#pragma once

// What a hostile data folder can leave at a file's name: a FIFO (opening it
// for a read or a write would wait), a link to a file elsewhere (a write would
// go through it) or a folder; and what holds no file at all however it is
// opened: a link loop or a socket.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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

inline constexpr HostileEntry kNoFileEntries[] = {
    { "a link loop", std::filesystem::file_type::symlink },
    { "a socket", std::filesystem::file_type::socket },
};

// Makes the entry at the path; a link points at the target (a link loop at
// its own name). False when it cannot be made.
inline bool plantHostileEntry(const std::filesystem::path& path, std::filesystem::file_type type,
    const std::filesystem::path& linkTarget = {})
{
    std::error_code error;
    switch (type) {
    case std::filesystem::file_type::fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case std::filesystem::file_type::symlink:
        std::filesystem::create_symlink(linkTarget.empty() ? path.filename() : linkTarget, path, error);
        return !error;
    case std::filesystem::file_type::socket: {
        // Left bound after its descriptor closes, as a crashed server leaves it.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (path.native().size() >= sizeof(address.sun_path)) {
            return false;
        }
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (fd >= 0) {
            close(fd);
        }
        return bound;
    }
    default:
        return std::filesystem::create_directory(path, error);
    }
}

} // namespace tvtest
