#pragma once

#include "tools/resgen/Canvas.h"

#include <filesystem>
#include <string>

namespace Json {
class Value;
}

namespace resgen {

// Prints "resgen: message" on stderr.
void reportError(const std::string& message);

// The Resources folder being written. Paths are relative to it, with '/' separators; missing folders
// are made. Every write reports its failure (with the path) and returns false. PNG files carry no
// time or text chunks, so the same pixels always give the same bytes.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    bool writeText(const std::string& relativePath, const std::string& text) const;
    bool writePng(const std::string& relativePath, const Canvas& image) const;
    bool copyFile(const std::filesystem::path& source, const std::string& relativePath) const;

private:
    bool writeBytes(const std::string& relativePath, const void* data, std::size_t size) const;

    std::filesystem::path _root;
};

// The PNG encoding (8-bit RGBA, no interlace) of the image; empty when libpng fails.
std::string encodePng(const Canvas& image);

// The whole file, or false with the cause reported.
bool readFile(const std::filesystem::path& path, std::string& contents);

// The parsed JSON document, or false with the cause reported.
bool readJsonFile(const std::filesystem::path& path, Json::Value& root);

} // namespace resgen
