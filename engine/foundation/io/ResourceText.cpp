#include "engine/foundation/io/ResourceText.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"

namespace engine {

namespace {

// The full path of a file that may be read; empty when it is too large. A
// file whose size cannot be taken is left to FileUtils to report.
std::string pathWithin(FileUtils* files, const std::string& filename, std::size_t maxBytes)
{
    const std::string path = files->fullPathForFilename(filename);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) {
        logMessage("FileUtils: '%s' is %ju bytes, more than the %zu it may have; not read", path.c_str(), size,
            maxBytes);
        return std::string();
    }
    return path;
}

} // namespace

std::string readResourceText(const std::string& filename, std::size_t maxBytes)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr || filename.empty()) {
        return std::string();
    }
    const std::string path = pathWithin(files, filename, maxBytes);
    return path.empty() ? std::string() : files->getStringFromFile(path);
}

Data readResourceData(const std::string& filename, std::size_t maxBytes)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr || filename.empty()) {
        return Data();
    }
    const std::string path = pathWithin(files, filename, maxBytes);
    return path.empty() ? Data() : files->getDataFromFile(path);
}

} // namespace engine
