#pragma once

#include <string>

#include "engine/foundation/io/FileUtils.h"

namespace engine {

// The Linux file utilities. The resource root is the working directory the
// process started in (taken once per process). The writable folder is
// $TOVSHOLT_DATA_DIR when set, else $XDG_DATA_HOME/tovsholt/ (an absolute
// XDG_DATA_HOME only), else ~/.local/share/tovsholt/. Resource names written
// with '\\' separators resolve as if written with '/'.
class FileUtilsLinux : public FileUtils {
public:
    bool init() override;
    std::string getWritablePath() const override;
    bool isFileExistInternal(const std::string& filePath) const override;

    // The base operations, with every '\\' in the arguments turned into '/'.
    std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                   const std::string& searchPath) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) override;

protected:
    friend class FileUtils;
    FileUtilsLinux() = default;
};

} // namespace engine
