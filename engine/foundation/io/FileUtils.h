#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Data.h"
#include "engine/foundation/Value.h"

namespace engine {

// The single gateway to resource files. A relative resource name is looked up
// in every search path (each combined with every resolution directory, in
// order); the first existing file wins and is cached under the requested name.
// Paths are UTF-8 with '/' separators; directories in the lists end in '/'.
// Reading never raises: failures give the empty string, the null Data, null or
// an empty container, with a log line. Main thread only.
class FileUtils {
public:
    // The process-wide instance, created and initialised on first use; null
    // when initialisation fails (the next call tries again).
    static FileUtils* getInstance();
    // Deletes the instance; the next getInstance() starts from a fresh one.
    static void destroyInstance();

    virtual ~FileUtils();

    // Forgets every cached full path.
    virtual void purgeCachedEntries();

    // The file's text up to its first zero byte; empty when it cannot be read.
    virtual std::string getStringFromFile(const std::string& filename);
    // The whole file; the null Data when the name is empty or the file cannot
    // be read or is empty.
    virtual Data getDataFromFile(const std::string& filename);
    // The whole file in a malloc'ed buffer the caller frees, its length in
    // *size. Null with *size 0 when the file cannot be opened or read or is
    // empty. The mode ("rb" or "rt") makes no difference on this platform.
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, std::ptrdiff_t* size);
    // One member of a zip archive (path used as given, member name
    // case-sensitive) in a malloc'ed buffer the caller frees; null with *size 0
    // on any failure.
    virtual unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                              std::ptrdiff_t* size);

    // The full path of a resource name (see the class comment); an absolute
    // name is returned as is, a name found nowhere comes back unchanged.
    virtual std::string fullPathForFilename(const std::string& filename);

    // Installs the "filenames" map of a dictionary plist whose "metadata" map
    // has "version" 1; anything else leaves the lookup dictionary unchanged.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    // Replaces the rename table (requested name -> name searched for) and
    // empties the cache.
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);

    // The directory part of relativeFile (through its last '/') followed by the
    // looked-up file name; nothing is checked for existence.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    // Replaces the resolution directories; the empty directory is appended last
    // unless given. Empties the cache.
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    // Adds one resolution directory at the front or back; the cache is kept.
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;

    // Replaces the search paths; relative ones are based on the resource root,
    // and the root itself is appended last unless given. Empties the cache.
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths() const;

    // A folder the program may write to, ending in '/', created when missing.
    virtual std::string getWritablePath() const = 0;

    // True when the name resolves to an existing file (not a directory); a hit
    // is cached like a full-path lookup.
    virtual bool isFileExist(const std::string& filename);
    // True when the path starts with '/'.
    virtual bool isAbsolutePath(const std::string& path) const;

    // A process-wide flag, initially true, kept for the particle loader.
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    // A dictionary or array property list, resolved like any resource; empty
    // when the file cannot be read or has another root.
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    // Writes the dictionary as a property-list document to the full path (no
    // resolution). Reals are written in the shortest form that reads back as
    // the same number; entries and array members whose value a property list
    // cannot hold (none, byte, integer-keyed map) are left out. False when the
    // document could not be saved.
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    // Search paths = the resource root; resolution directories = the empty one.
    virtual bool init();

    // The lookup dictionary's value for the name, else the name itself.
    virtual std::string getNewFilename(const std::string& filename) const;

    // True when the path (relative ones based on the resource root) names an
    // existing entry that is not a directory.
    virtual bool isFileExistInternal(const std::string& filePath) const = 0;

    // search path + directory part of the name + resolution directory + bare
    // name, or the empty string when that file does not exist.
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    // directory (+ '/' when missing) + file name, or the empty string when that
    // file does not exist.
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename);

    // The absolute folder relative search paths are based on; ends in '/'.
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }

    // Requested name -> full path, for every name resolved since the last purge.
    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }

protected:
    FileUtils() = default;

    // First candidate that exists, in search-path then resolution order; the
    // empty string when none does. Cached under the requested name.
    std::string findAndCache(const std::string& filename);

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    std::unordered_map<std::string, std::string> _fullPathCache;

private:
    static FileUtils* s_sharedFileUtils;
};

} // namespace engine
