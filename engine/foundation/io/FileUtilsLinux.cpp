/*
 * Supplies the Linux side of the file utilities. The resource root is the working directory at the
 * first call, captured in a function-local static and copied into the base class by init, which
 * must succeed before relative lookups mean anything. The writable folder comes from environment
 * variables or the home folder and is created on demand. The path-building overrides turn
 * backslashes into '/' before the base class runs.
 */
#include "engine/foundation/io/FileUtilsLinux.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/foundation/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Empty stays empty, so a missing folder never becomes "/"; "a" gives "a/", "a/" is unchanged.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// The folder the process started in, taken on the first call; empty when the
// working directory cannot be read.
const std::string& processResourceRoot()
{
    static const std::string root = [] {
        std::error_code error;
        const fs::path current = fs::current_path(error);
        if (error) {
            logMessage("FileUtils: cannot read the working directory: %s", error.message().c_str());
            return std::string();
        }
        return withSlash(current.generic_string());
    }();
    return root;
}

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An unset variable and one set to the empty string both give the empty string, which callers
// treat as absent.
std::string nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = nonEmptyEnv("HOME");
    if (home.empty()) {
        // The password database is only consulted when HOME is unset or empty.
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home;
}

} // namespace

bool FileUtilsLinux::init()
{
    const std::string& root = processResourceRoot();
    // A false return leaves _defaultResRootPath unset and skips the base init.
    if (root.empty()) {
        return false;
    }
    _defaultResRootPath = root;
    return FileUtils::init();
}

std::string FileUtilsLinux::getWritablePath() const
{
    std::string folder = nonEmptyEnv("TOVSHOLT_DATA_DIR");
    if (folder.empty()) {
        const std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
        // Relative XDG_DATA_HOME values are invalid by the XDG convention.
        if (!xdg.empty() && xdg.front() == '/') {
            folder = withSlash(xdg) + "tovsholt";
        } else if (const std::string home = homeFolder(); !home.empty()) {
            folder = withSlash(home) + ".local/share/tovsholt";
        }
    }
    // With no folder known, nothing is created and the resource root is returned as is.
    if (folder.empty()) {
        logMessage("FileUtils: no home folder known, writing to the resource root '%s'", _defaultResRootPath.c_str());
        return _defaultResRootPath;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // Asked for at every use: the same failure is logged once.
    static std::string s_failedFolder;
    if (error && folder != s_failedFolder) {
        logMessage("FileUtils: cannot create the writable folder '%s': %s", folder.c_str(), error.message().c_str());
        s_failedFolder = folder;
    }
    // The path is returned even when creation failed; HOME=/home/u alone gives
    // "/home/u/.local/share/tovsholt/".
    return withSlash(folder);
}

std::string FileUtilsLinux::getPathForFilename(
    const std::string& filename, const std::string& resolutionDirectory, const std::string& searchPath)
{
    return FileUtils::getPathForFilename(
        withForwardSlashes(filename), withForwardSlashes(resolutionDirectory), withForwardSlashes(searchPath));
}

std::string FileUtilsLinux::getFullPathForDirectoryAndFilename(
    const std::string& directory, const std::string& filename)
{
    return FileUtils::getFullPathForDirectoryAndFilename(withForwardSlashes(directory), withForwardSlashes(filename));
}

bool FileUtilsLinux::isFileExistInternal(const std::string& filePath) const
{
    if (filePath.empty()) {
        return false;
    }
    // The root ends in '/', so "data/a.png" becomes root + "data/a.png".
    const std::string path = isAbsolutePath(filePath) ? filePath : _defaultResRootPath + filePath;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A status error, such as a permission failure, counts as not existing and is not logged.
    return !error && fs::exists(status) && !fs::is_directory(status);
}

} // namespace engine
