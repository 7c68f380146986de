/*
 * Creates a uniquely named folder under the system temp path, writes test files into it, and
 * deletes it with everything in it on destruction.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace tvtest {

TempDir::TempDir()
{
    std::random_device rd;
    std::mt19937_64 gen(rd());
    auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a collision just tries the
    // next random name. After 100 failures it throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tovsholt-test-" + std::to_string(gen()));
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const
{
    auto full = _path / relative;
    // Parent folders are created, so a relative path like "a/b/c.txt" works in an empty folder.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full.string();
}

} // namespace tvtest
