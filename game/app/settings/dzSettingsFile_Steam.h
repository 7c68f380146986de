#pragma once

#include "game/app/settings/dzSettingsFile.h"

// A settings file stored through the storefront's remote storage. Without a
// running storefront every read and write fails.
class dzSettingsFile_Steam : public dzSettingsFile {
protected:
    void read(const std::string& name, const ReadCompletion& done) override;
    void write(const std::string& name, const engine::Data& data, const WriteCompletion& done) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool exists(const std::string& name) override;
};
