/*
 * Keeps one lazily created manager that owns settings files by name and builds every added file as
 * a storefront-backed file. A file is stored under its name before it loads, and it is reported
 * only once it has left the NotLoaded state.
 */
#include "game/app/settings/dzSettingsManager.h"

#include "game/app/settings/dzSettingsFile_Steam.h"

namespace {

std::unique_ptr<dzSettingsManager>& instance()
{
    static std::unique_ptr<dzSettingsManager> manager;
    return manager;
}

} // namespace

dzSettingsManager* dzSettingsManager::getInstance()
{
    if (!instance()) {
        instance() = std::make_unique<dzSettingsManager>();
    }
    return instance().get();
}

void dzSettingsManager::resetInstance()
{
    instance().reset();
}

void dzSettingsManager::addFile(const std::string& name, dzSettingsFile::Completion done, bool secure)
{
    auto file = std::make_unique<dzSettingsFile_Steam>();
    dzSettingsFile* added = file.get();
    // Assigning to an existing name destroys the earlier file, so any pointer handed out for that
    // name stops being valid.
    _files[name] = std::move(file);
    added->load(name, std::move(done), secure);
}

dzSettingsFile* dzSettingsManager::getFile(const std::string& name) const
{
    auto found = _files.find(name);
    // A file that is stored but still NotLoaded is reported as absent, the same as an unknown
    // name.
    if (found == _files.end() || found->second->getState() == dzSettingsFile::NotLoaded) {
        return nullptr;
    }
    return found->second.get();
}
