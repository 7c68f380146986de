#pragma once

#include <filesystem>
#include <string>

namespace tvtest {

// A fresh folder under the system temp directory, removed with everything in it
// when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The folder as a string ending in '/'.
    std::string str() const { return _path.string() + "/"; }
    // Writes a file (creating parent folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::filesystem::path _path;
};

} // namespace tvtest
