// Feeds arbitrary bytes to the settings files as the stored bytes of
// "defaults.sav" (plain) and of "save.sav" (secure: the bytes as stored, the
// bytes behind a matching digest, and damaged bytes with the input as the
// good copy "save.sav.bak"), over storage kept in memory. A file that loads
// answers its getters, migrates and saves; what it saved loads back, and a
// second save and load keep that document.

#include "engine/foundation/Data.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/data/dzXorScramble.h"
#include "game/app/settings/dzMd5.h"
#include "game/app/settings/dzSettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using Folder = std::map<std::string, std::string>;

// A settings file whose storage is a map of names to bytes.
class MemorySettingsFile : public dzSettingsFile {
public:
    explicit MemorySettingsFile(Folder& folder)
        : _folder(folder)
    {
    }

protected:
    void read(const std::string& name, const ReadCompletion& done) override
    {
        const auto found = _folder.find(name);
        engine::Data data;
        if (found != _folder.end()) {
            data.copy(reinterpret_cast<const unsigned char*>(found->second.data()),
                static_cast<int32_t>(found->second.size()));
        }
        done(&data, found != _folder.end());
    }
    void write(const std::string& name, const engine::Data& data, const WriteCompletion& done) override
    {
        _folder[name] = data.isNull() ? std::string()
                                      : std::string(reinterpret_cast<const char*>(data.getBytes()),
                                          static_cast<size_t>(data.getSize()));
        done(true);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        const auto found = _folder.find(from);
        if (found == _folder.end() || _folder.count(to) != 0) {
            return false;
        }
        _folder[to] = found->second;
        _folder.erase(from);
        return true;
    }
    bool exists(const std::string& name) override { return _folder.count(name) != 0; }

private:
    Folder& _folder;
};

// The secure stored form of a JSON text.
std::string secureForm(const std::string& text)
{
    std::string bytes = md5Hex(text) + text;
    xorScrambleBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        reinterpret_cast<unsigned char*>(bytes.data()), settingsFileKey());
    return bytes;
}

void exercise(Folder folder, const std::string& name, bool secure)
{
    MemorySettingsFile file(folder);
    file.load(name, {}, secure);
    const dzSettingsFile::State state = file.getState();
    fuzz::check(state == dzSettingsFile::Ready || state == dzSettingsFile::LoadFailed,
        "a load ends ready or failed");
    file.getBool("fullscreenOn", true);
    file.getInt("total_currency", 0);
    file.getFloat("volume", 1.0f);
    file.getDouble("time", 0.0);
    file.getString("language", "en");
    if (state != dzSettingsFile::Ready) {
        return;
    }
    if (secure) {
        file.migrateSaveData();
    }
    file.setInt("total_currency", file.getInt("total_currency", 0) / 2);
    bool saved = false;
    file.save([&saved](dzSettingsFile::State after) { saved = after == dzSettingsFile::Ready; });
    fuzz::check(saved, "a ready file saves to working storage");

    // What a save wrote loads back, and saving that again changes nothing (a
    // first save may normalise text, such as invalid UTF-8).
    MemorySettingsFile reloaded(folder);
    reloaded.load(name, {}, secure);
    fuzz::check(reloaded.getState() == dzSettingsFile::Ready, "a saved file loads again");
    reloaded.save();
    MemorySettingsFile again(folder);
    again.load(name, {}, secure);
    fuzz::check(again.getState() == dzSettingsFile::Ready && again.getRoot() == reloaded.getRoot(),
        "a saved file loads back to the same document");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::asText(data, size);
    exercise({ { "defaults.sav", bytes } }, "defaults.sav", false);
    exercise({ { "save.sav", bytes } }, "save.sav", true);
    exercise({ { "save.sav", secureForm(bytes) } }, "save.sav", true);
    exercise({ { "save.sav", bytes + "damaged" }, { "save.sav.bak", secureForm(bytes) } }, "save.sav", true);
    return 0;
}
