#pragma once

// Helpers shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// A private folder for the process's scratch files, made on first use and
// left for the system's temporary-file cleaning.
inline const std::string& scratchFolder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovsholt-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern + "/";
    }();
    return folder;
}

// Writes the bytes to the scratch file `name` and returns its full path; the
// readers under test take paths.
inline std::string writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size)
{
    const std::string path = scratchFolder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

// Empties the scratch folder (readers may set damaged files aside there).
inline void clearScratchFolder()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

// The bytes as text cut at the first zero byte, as the C-string parsers read them.
inline std::string asText(const uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run with a message: a broken promise of the code under test.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what)
{
    if (!condition) {
        fail(what);
    }
}

} // namespace fuzz
