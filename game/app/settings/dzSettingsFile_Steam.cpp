/*
 * Backs dzSettingsFile's storage hooks with the storefront's remote storage, each finishing before
 * it returns. Each hook looks up the running storefront again. Without one it logs and answers as
 * a failure: a read error, a failed write, no rename, nothing under the name.
 */
#include "game/app/settings/dzSettingsFile_Steam.h"

#include "engine/foundation/Log.h"
#include "platform/steam/Storefront.h"

#include <cstddef>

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
    // Beyond the cap only enough is read to show the file is too large (a
    // huge file would otherwise take minutes and gigabytes).
    std::string bytes;
    std::string reason;
    engine::Data data;
    // Example: for a 5 MiB file only 1048577 bytes come back, and tooLarge then rejects them.
    switch (files->readFile(name, static_cast<std::size_t>(kMaxStoredBytes) + 1, &bytes, &reason)) {
    case platform::FileRead::Read:
        // An empty file leaves data null, which the base treats as empty.
        if (!bytes.empty()) {
            data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        }
        done(&data, true);
        return;
    case platform::FileRead::Missing:
    case platform::FileRead::NotRegular:
        // Missing and NotRegular look the same here; the base calls exists to tell them apart.
        done(&data, false);
        return;
    case platform::FileRead::Failed:
        // Null data with exists true makes the load LoadFailed and leaves the file untouched.
        done(nullptr, true);
        return;
    }
}

void dzSettingsFile_Steam::write(
    const std::string& name, const engine::Data& data, const WriteCompletion& done)
{
    steam::RemoteStorage* files = storage("the write", name);
    // Link permission comes from what the load found. Without a storefront the write reports
    // failure.
    done(files != nullptr && files->fileWrite(name, data.getBytes(), data.getSize(), mayWriteThroughLink(name)));
}

bool dzSettingsFile_Steam::rename(const std::string& from, const std::string& to)
{
    steam::RemoteStorage* files = storage("the rename", from);
    // With no storefront, rename and exists both give false, so setAside stops at once and a
    // damaged file loads as LoadFailed.
    return files != nullptr && files->fileRename(from, to);
}

bool dzSettingsFile_Steam::exists(const std::string& name)
{
    steam::RemoteStorage* files = storage("the look-up", name);
    return files != nullptr && files->nameInUse(name);
}
