#include "game/app/settings/dzSettingsFile_Steam.h"

#include "engine/foundation/Log.h"
#include "platform/steam/Storefront.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

steam::RemoteStorage* storage(const char* operation, const std::string& name)
{
    steam::Storefront* storefront = steam::Storefront::get();
    if (storefront == nullptr) {
        engine::logMessage("settings: no storefront running for %s of '%s'", operation, name.c_str());
        return nullptr;
    }
    return &storefront->remoteStorage();
}

} // namespace

void dzSettingsFile_Steam::read(const std::string& name, const ReadCompletion& done)
{
    steam::RemoteStorage* files = storage("the read", name);
    if (files == nullptr) {
        done(nullptr, false);
        return;
    }
    engine::Data data;
    if (!files->fileExists(name)) {
        done(&data, false);
        return;
    }
    // Beyond the cap only enough is read to show the file is too large (a
    // huge file would otherwise take minutes and gigabytes).
    std::error_code error;
    const std::uintmax_t stored = std::filesystem::file_size(files->pathOf(name), error);
    const int32_t size = error ? files->getFileSize(name)
                               : static_cast<int32_t>(std::min<std::uintmax_t>(stored, kMaxStoredBytes + 1));
    if (size > 0) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        const int32_t got = files->fileRead(name, bytes.data(), size);
        if (got != size) {
            engine::logMessage("settings: read %d of the %d bytes of '%s'", got, size, name.c_str());
            done(nullptr, true);
            return;
        }
        data.copy(bytes.data(), size);
    }
    done(&data, true);
}

void dzSettingsFile_Steam::write(
    const std::string& name, const engine::Data& data, const WriteCompletion& done)
{
    steam::RemoteStorage* files = storage("the write", name);
    done(files != nullptr && files->fileWrite(name, data.getBytes(), data.getSize()));
}

bool dzSettingsFile_Steam::rename(const std::string& from, const std::string& to)
{
    steam::RemoteStorage* files = storage("the rename", from);
    return files != nullptr && files->fileRename(from, to);
}

bool dzSettingsFile_Steam::exists(const std::string& name)
{
    steam::RemoteStorage* files = storage("the look-up", name);
    return files != nullptr && files->nameInUse(name);
}
