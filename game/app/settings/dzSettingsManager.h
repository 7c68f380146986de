#pragma once

#include "game/app/settings/dzSettingsFile.h"

#include <map>
#include <memory>
#include <string>

// Hands out the settings files by name. Files live as long as the manager.
// Main thread only.
class dzSettingsManager {
public:
    static dzSettingsManager* getInstance();
    // For tests: drops every file (pointers handed out become invalid).
    static void resetInstance();

    // Creates the file, keeps it under the name and loads it; `done` has run
    // when this returns. Adding a name again replaces the earlier file.
    void addFile(const std::string& name, dzSettingsFile::Completion done, bool secure);
    // Null when no file of that name was added or it is not loaded.
    dzSettingsFile* getFile(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<dzSettingsFile>> _files;
};
