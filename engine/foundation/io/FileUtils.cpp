/*
 * Resolves resource names to paths and reads, writes and unpacks files through one shared
 * instance. A relative name is first mapped through the filename lookup dictionary. It is then
 * tried under each search path combined with each resolution directory until one exists, and the
 * hit is cached under the original name. setSearchPaths, setSearchResolutionsOrder and
 * setFilenameLookupDictionary empty that cache. Plain reads go through readWholeFile, zip members
 * through minizip, property lists through DictMaker, and writes through tinyxml2.
 */
#include "engine/foundation/io/FileUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <tinyxml2.h>
#include <unzip.h>

#include "engine/foundation/Log.h"
#include "engine/foundation/io/DictMaker.h"
#include "engine/foundation/io/FileUtilsLinux.h"
#include "engine/foundation/io/ZipUtils.h"

namespace engine {

// Set by the first successful getInstance and cleared by destroyInstance.
FileUtils* FileUtils::s_sharedFileUtils = nullptr;

namespace {

// Kept outside any instance, so the flag survives destroyInstance and is shared with whatever
// instance follows.
bool s_popupNotify = true;

// Largest file read whole: Data sizes are signed 32-bit.
constexpr std::uintmax_t kMaxFileSize = INT32_MAX - 1;

// Example: "hd" becomes "hd/", while "" stays empty, so an empty resolution adds no directory
// level.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// Lets unique_ptr close the stream on every early return; unique_ptr never calls it for a null
// stream.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a whole regular file into a malloc'ed buffer with `extra` zero bytes
// after the content. Null with *size 0 when the file cannot be opened or read
// or is empty; *size never counts the extra bytes.
unsigned char* readWholeFile(const std::string& path, std::size_t extra, std::size_t* size)
{
    *size = 0;
    std::error_code error;
    // Given an error_code, status reports a missing path as not_found and any other failure as
    // none, without throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        logMessage("FileUtils: cannot open '%s': does not exist", path.c_str());
        return nullptr;
    }
    if (status.type() == std::filesystem::file_type::none) {
        logMessage("FileUtils: cannot open '%s': %s", path.c_str(), error.message().c_str());
        return nullptr;
    }
    // Directories and special files (a FIFO would block) are not read.
    if (status.type() != std::filesystem::file_type::regular) {
        logMessage("FileUtils: cannot open '%s': not a regular file", path.c_str());
        return nullptr;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int openError = errno;
        logMessage("FileUtils: cannot open '%s': %s", path.c_str(), std::strerror(openError));
        return nullptr;
    }
    // The size comes from seeking to the end. A length above kMaxFileSize is refused, which keeps
    // getDataFromFile's int32 cast in range.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        logMessage("FileUtils: cannot seek in '%s'", path.c_str());
        return nullptr;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || static_cast<std::uintmax_t>(length) > kMaxFileSize) {
        logMessage("FileUtils: cannot read '%s': size %ld", path.c_str(), length);
        return nullptr;
    }
    if (length == 0) {
        return nullptr;
    }
    std::rewind(file.get());
    const auto capacity = static_cast<std::size_t>(length);
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity + extra));
    if (buffer == nullptr) {
        logMessage("FileUtils: cannot allocate %zu bytes for '%s'", capacity + extra, path.c_str());
        return nullptr;
    }
    const std::size_t read = std::fread(buffer, 1, capacity, file.get());
    // Reading zero bytes counts as failure, so a file that became empty after the size check
    // yields null.
    if (std::ferror(file.get()) != 0 || read == 0) {
        logMessage("FileUtils: reading '%s' failed after %zu of %zu bytes", path.c_str(), read, capacity);
        std::free(buffer);
        return nullptr;
    }
    // A file that shrank meanwhile gives what was there.
    std::memset(buffer + read, 0, extra);
    *size = read;
    return buffer;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    // The instance is built lazily as the Linux subclass. When init fails nothing is kept, so this
    // call returns null and the next call tries again.
    if (s_sharedFileUtils == nullptr) {
        FileUtils* instance = new FileUtilsLinux();
        if (!instance->init()) {
            logMessage("FileUtils: initialisation failed");
            delete instance;
            return nullptr;
        }
        s_sharedFileUtils = instance;
    }
    return s_sharedFileUtils;
}

void FileUtils::destroyInstance()
{
    // Deleting null does nothing, and clearing the pointer lets a later getInstance build a fresh
    // instance.
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

FileUtils::~FileUtils() = default;

bool FileUtils::init()
{
    // The lists start with one search path, the default resource root, and one resolution, the
    // empty one. Until the setters change them, a name is looked for only directly under the root.
    _searchPathArray.assign(1, _defaultResRootPath);
    _searchResolutionsOrderArray.assign(1, std::string());
    return true;
}

void FileUtils::purgeCachedEntries()
{
    // Needed after files appear, move or vanish, since cached paths are returned without touching
    // the disk.
    _fullPathCache.clear();
}

std::string FileUtils::getStringFromFile(const std::string& filename)
{
    if (filename.empty()) {
        return std::string();
    }
    std::size_t size = 0;
    // One extra zero byte turns the buffer into a terminated string, and the unique_ptr frees the
    // malloc'ed buffer on every path.
    std::unique_ptr<unsigned char, decltype(&std::free)> buffer(
        readWholeFile(fullPathForFilename(filename), 1, &size), &std::free);
    if (!buffer) {
        return std::string();
    }
    // Text ends at the first zero byte.
    return std::string(reinterpret_cast<const char*>(buffer.get()));
}

Data FileUtils::getDataFromFile(const std::string& filename)
{
    Data data;
    if (filename.empty()) {
        return data;
    }
    std::size_t size = 0;
    unsigned char* buffer = readWholeFile(fullPathForFilename(filename), 0, &size);
    if (buffer != nullptr) {
        // The cast stays in range because readWholeFile refuses files larger than INT32_MAX - 1
        // bytes.
        data.fastSet(buffer, static_cast<std::int32_t>(size));
    }
    return data;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* /*mode*/, std::ptrdiff_t* size)
{
    std::ptrdiff_t ignored = 0;
    // A null size pointer is served by binding the reference to a local, so the later code writes
    // length without checks; it stays 0 on any failure. The mode argument is ignored, and the file
    // is always read in binary.
    std::ptrdiff_t& length = size != nullptr ? *size : ignored;
    length = 0;
    if (filename.empty()) {
        return nullptr;
    }
    std::size_t read = 0;
    unsigned char* buffer = readWholeFile(fullPathForFilename(filename), 0, &read);
    length = static_cast<std::ptrdiff_t>(read);
    return buffer;
}

unsigned char* FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                             std::ptrdiff_t* size)
{
    std::ptrdiff_t ignored = 0;
    std::ptrdiff_t& length = size != nullptr ? *size : ignored;
    length = 0;
    if (zipFilePath.empty()) {
        return nullptr;
    }
    unzFile archive = unzOpen(zipFilePath.c_str());
    if (archive == nullptr) {
        logMessage("FileUtils: cannot open the zip archive '%s'", zipFilePath.c_str());
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    unz_file_info info{};
    // Case-sensitive member lookup.
    if (unzLocateFile(archive, filename.c_str(), 1) != UNZ_OK
        || unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        logMessage("FileUtils: no member '%s' in '%s'", filename.c_str(), zipFilePath.c_str());
    } else if (info.uncompressed_size == 0 || info.uncompressed_size > ZipUtils::kMaxInflatedLength) {
        logMessage("FileUtils: member '%s' of '%s' declares %lu bytes", filename.c_str(), zipFilePath.c_str(),
                   static_cast<unsigned long>(info.uncompressed_size));
    } else if (unzOpenCurrentFile(archive) != UNZ_OK) {
        logMessage("FileUtils: cannot open member '%s' of '%s'", filename.c_str(), zipFilePath.c_str());
    } else {
        const auto expected = static_cast<unsigned>(info.uncompressed_size);
        buffer = static_cast<unsigned char*>(std::malloc(expected));
        // A failed malloc becomes a read result of -1, so it takes the same failure path and the
        // member is still closed.
        const int read = buffer != nullptr ? unzReadCurrentFile(archive, buffer, expected) : -1;
        // Closing checks the CRC once the member has been read to its end.
        const int closed = unzCloseCurrentFile(archive);
        // A short read or a failed close discards the buffer, so the caller gets either the whole
        // member or null with length 0.
        if (read < 0 || static_cast<unsigned>(read) != expected || closed != UNZ_OK) {
            logMessage("FileUtils: reading member '%s' of '%s' failed (%d of %u bytes, close %d)", filename.c_str(),
                       zipFilePath.c_str(), read, expected, closed);
            std::free(buffer);
            buffer = nullptr;
        } else {
            length = static_cast<std::ptrdiff_t>(expected);
        }
    }
    // Reached on every path after a successful unzOpen, so the archive is closed exactly once.
    unzClose(archive);
    return buffer;
}

std::string FileUtils::getNewFilename(const std::string& filename) const
{
    // The mapped name is read with asString, so a number becomes its text and a container gives
    // the empty name.
    const auto it = _filenameLookupDict.find(filename);
    return it != _filenameLookupDict.end() ? it->second.asString() : filename;
}

std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath)
{
    std::string file = filename;
    std::string filePath;
    // Example: "images/hero.png" with resolution "hd/" and search path "/res/" splits into
    // "images/" and "hero.png", and the path checked is "/res/images/hd/hero.png". The resolution
    // directory sits beside the file, not directly under the search path.
    const std::size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        filePath = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + filePath + resolutionDirectory, file);
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename)
{
    const std::string path = withSlash(directory) + filename;
    // An empty result tells findAndCache to try the next combination.
    return isFileExistInternal(path) ? path : std::string();
}

std::string FileUtils::findAndCache(const std::string& filename)
{
    const std::string newFilename = getNewFilename(filename);
    // Search paths form the outer loop. With paths A and B and resolutions "hd/" and "", the order
    // tried is A+hd, A, B+hd, B. The cache key is the name as asked for, not the name after
    // lookup.
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& resolution : _searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                _fullPathCache[filename] = fullPath;
                return fullPath;
            }
        }
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename)
{
    if (filename.empty()) {
        return std::string();
    }
    // An absolute name is returned as it is, without checking that it exists.
    if (isAbsolutePath(filename)) {
        return filename;
    }
    const auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) {
        return cached->second;
    }
    std::string fullPath = findAndCache(filename);
    // A name found nowhere comes back unchanged and is not cached, so each later call searches the
    // disk again.
    return fullPath.empty() ? filename : fullPath;
}

bool FileUtils::isFileExist(const std::string& filename)
{
    if (isAbsolutePath(filename)) {
        return isFileExistInternal(filename);
    }
    if (filename.empty()) {
        return false;
    }
    // A cached name counts as existing without another look at the disk.
    if (_fullPathCache.count(filename) != 0) {
        return true;
    }
    return !findAndCache(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const
{
    // Only a leading '/' makes a path absolute.
    return !path.empty() && path.front() == '/';
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile)
{
    // Example: "ui/menu.plist" with "a.png" gives "ui/a.png", and a relativeFile without '/' gives
    // the mapped name alone. Nothing here checks that the result exists.
    const std::size_t slash = relativeFile.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return directory + getNewFilename(filename);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& order : searchResolutionsOrder) {
        // Each entry gains a trailing slash. When no empty entry was given, one is appended last,
        // so the plain directory is tried in every case.
        hasEmpty = hasEmpty || order.empty();
        _searchResolutionsOrderArray.push_back(withSlash(order));
    }
    if (!hasEmpty) {
        _searchResolutionsOrderArray.emplace_back();
    }
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front)
{
    // Unlike the setters, this leaves the path cache as it is, so names already resolved keep
    // their cached paths until purgeCachedEntries runs. Duplicate entries are kept.
    const std::string entry = withSlash(order);
    if (front) {
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), entry);
    } else {
        _searchResolutionsOrderArray.push_back(entry);
    }
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const
{
    return _searchResolutionsOrderArray;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    _fullPathCache.clear();
    _searchPathArray.clear();
    bool hasRoot = false;
    for (const std::string& path : searchPaths) {
        // Relative entries hang under the default root. With root "/res/", ["hd", "/opt/x"]
        // becomes "/res/hd/" and "/opt/x/", and then "/res/" is appended because it was not among
        // them.
        std::string full = withSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
        hasRoot = hasRoot || full == _defaultResRootPath;
        _searchPathArray.push_back(std::move(full));
    }
    if (!hasRoot) {
        _searchPathArray.push_back(_defaultResRootPath);
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const
{
    return _searchPathArray;
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict)
{
    _fullPathCache.clear();
    // The map is copied, and the cache is cleared because the cached paths were found under the
    // old mapping.
    _filenameLookupDict = filenameLookupDict;
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename)
{
    // The lookup file's own name goes through the current dictionary and search paths. A missing
    // file therefore comes back under its own name, reads as an empty map, and is reported below.
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        return;
    }
    const ValueMap dict = getValueMapFromFile(fullPath);
    const auto metadata = dict.find("metadata");
    const auto filenames = dict.find("filenames");
    if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP || filenames == dict.end()
        || filenames->second.getType() != Value::Type::MAP) {
        logMessage("FileUtils: '%s' is not a file-name lookup dictionary", fullPath.c_str());
        return;
    }
    const ValueMap& meta = metadata->second.asValueMap();
    const auto version = meta.find("version");
    // The version is read through asInt, so both the integer 1 and the text "1" are accepted.
    if (version == meta.end() || version->second.asInt() != 1) {
        logMessage("FileUtils: unsupported lookup dictionary version in '%s'", fullPath.c_str());
        return;
    }
    setFilenameLookupDictionary(filenames->second.asValueMap());
}

void FileUtils::setPopupNotify(bool notify)
{
    // Sets the static flag rather than a member.
    s_popupNotify = notify;
}

bool FileUtils::isPopupNotify() const
{
    return s_popupNotify;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename)
{
    // A fresh DictMaker is used for each call, since one maker serves one parse.
    DictMaker maker;
    return maker.dictionaryWithContentsOfFile(fullPathForFilename(filename));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename)
{
    DictMaker maker;
    return maker.arrayWithContentsOfFile(fullPathForFilename(filename));
}

namespace {

// Declared ahead because dictionaries and values build each other recursively.
tinyxml2::XMLElement* plistElement(tinyxml2::XMLDocument& doc, const Value& value);

tinyxml2::XMLElement* plistDict(tinyxml2::XMLDocument& doc, const ValueMap& dict)
{
    tinyxml2::XMLElement* element = doc.NewElement("dict");
    // Entries come out in the unordered_map's iteration order, which the map does not fix.
    for (const auto& [key, value] : dict) {
        // A key without a value would make the whole file unreadable: such entries are left out.
        tinyxml2::XMLElement* child = plistElement(doc, value);
        if (!child) {
            continue;
        }
        tinyxml2::XMLElement* keyElement = doc.NewElement("key");
        keyElement->SetText(key.c_str());
        element->InsertEndChild(keyElement);
        element->InsertEndChild(child);
    }
    return element;
}

// The shortest text that reads back as the same number.
template <typename Real> std::string shortestText(Real number)
{
    char text[64];
    // to_chars without a format gives the shortest text that round-trips. For example, 0.1f gives
    // "0.1" instead of the "0.1000000" that asString would give, and 64 characters hold any float
    // or double this way.
    const auto result = std::to_chars(text, text + sizeof text, number);
    return std::string(text, result.ptr);
}

// The element for one value; null for kinds a property list cannot hold.
tinyxml2::XMLElement* plistElement(tinyxml2::XMLDocument& doc, const Value& value)
{
    // INTEGER text comes from asString. NONE, BYTE and INT_KEY_MAP give null, so an array skips
    // that member and a dictionary skips the whole entry.
    tinyxml2::XMLElement* element = nullptr;
    switch (value.getType()) {
    case Value::Type::INTEGER:
        element = doc.NewElement("integer");
        element->SetText(value.asString().c_str());
        break;
    case Value::Type::FLOAT:
        element = doc.NewElement("real");
        element->SetText(shortestText(value.asFloat()).c_str());
        break;
    case Value::Type::DOUBLE:
        element = doc.NewElement("real");
        element->SetText(shortestText(value.asDouble()).c_str());
        break;
    case Value::Type::BOOLEAN:
        element = doc.NewElement(value.asBool() ? "true" : "false");
        break;
    case Value::Type::STRING:
        element = doc.NewElement("string");
        element->SetText(value.asString().c_str());
        break;
    case Value::Type::VECTOR:
        element = doc.NewElement("array");
        for (const Value& member : value.asValueVector()) {
            if (tinyxml2::XMLElement* child = plistElement(doc, member)) {
                element->InsertEndChild(child);
            }
        }
        break;
    case Value::Type::MAP:
        element = plistDict(doc, value.asValueMap());
        break;
    case Value::Type::NONE:
    case Value::Type::BYTE:
    case Value::Type::INT_KEY_MAP:
        break;
    }
    return element;
}

} // namespace

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath)
{
    tinyxml2::XMLDocument doc;
    // The XML declaration, the property-list DOCTYPE (written as an unknown node) and a plist root
    // with version 1.0 come before the single top-level dict.
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    doc.InsertEndChild(doc.NewUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    tinyxml2::XMLElement* root = doc.NewElement("plist");
    root->SetAttribute("version", "1.0");
    doc.InsertEndChild(root);
    root->InsertEndChild(plistDict(doc, dict));
    const tinyxml2::XMLError result = doc.SaveFile(fullPath.c_str());
    // A failed save is logged with tinyxml2's error text and returns false; an empty map still
    // writes a complete document.
    if (result != tinyxml2::XML_SUCCESS) {
        logMessage("FileUtils: cannot write '%s': %s", fullPath.c_str(), doc.ErrorStr());
        return false;
    }
    return true;
}

} // namespace engine
