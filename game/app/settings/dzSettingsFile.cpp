/*
 * Loads, checks, recovers and saves one JSON settings document through four storage hooks (read,
 * write, rename, exists), whose completions run before they return. load() hands the read bytes to
 * onDataLoaded, which tells apart a read error, a missing file, a damaged file (passed to
 * recoverDamagedFile) and a good one. parseStored and unwrapSecure apply the same size, digest and
 * JSON checks to the file and to its ".bak" copy. The flags set while loading (_copyKept,
 * _fileOwn, _copyOwn) later steer save() and mayWriteThroughLink. Getters and setters only touch
 * _root in memory; only save() or a setter with saveNow writes.
 */
#include "game/app/settings/dzSettingsFile.h"

#include "engine/foundation/Log.h"
#include "game/app/data/dzXorScramble.h"
#include "game/app/settings/dzMd5.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#ifndef TOVSHOLT_SETTINGS_KEY
#error "TOVSHOLT_SETTINGS_KEY is set by the CMake cache variable of that name"
#endif

namespace {

// The secure form starts with the hex MD5 of the JSON text: two characters for each of the 16
// digest bytes.
constexpr std::size_t kDigestLength = 32;
// The most "<name>.corrupt-<n>" names setAside tries before it gives up and leaves the file where
// it is.
constexpr int kMaxAsideNames = 1000;

// One line with no indentation, plus a line feed. Both serialize and isOwnPlainForm use this, so a
// plain file matches byte for byte only when it was written in this form.
std::string compactJson(const Json::Value& root)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root) + "\n";
}

bool parseJson(const std::string& text, Json::Value& root, std::string& errors)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The reader throws instead of answering false for some damage, such as
    // nesting deeper than its limit.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& error) {
        errors = error.what();
        return false;
    }
}

// A number in [low, high] truncated to T; the default otherwise.
template <typename T> T numberOr(const Json::Value& value, T defaultValue)
{
    if (!value.isNumeric()) {
        return defaultValue;
    }
    const double number = value.asDouble();
    const double low = static_cast<double>(std::numeric_limits<T>::lowest());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    // NaN and infinity fail isfinite. The range test is done in double, so a value outside T never
    // reaches the cast.
    if (!std::isfinite(number) || number < low || number > high) {
        return defaultValue;
    }
    if constexpr (std::is_integral_v<T>) {
        // An int member is taken exactly. Other integers and fractions go through the double: 3.9
        // becomes 3 and -2.5 becomes -2, while 3e9 is above 2147483647 and gives the default.
        return value.isInt() ? static_cast<T>(value.asInt()) : static_cast<T>(number);
    } else {
        return static_cast<T>(number);
    }
}

} // namespace

const std::string& settingsFileKey()
{
    // Built once, on first use, from the build setting; the #error above stops a build that lacks
    // it.
    static const std::string key = TOVSHOLT_SETTINGS_KEY;
    return key;
}

// Clears the document and records the name and mode before reading. With the synchronous hooks,
// onDataLoaded and then done have run before load returns.
void dzSettingsFile::load(const std::string& name, Completion done, bool secure)
{
    if (_state != NotLoaded) {
        if (done) {
            done(_state);
        }
        return;
    }
    _onLoaded = std::move(done);
    _state = Loading;
    _root = Json::Value();
    _name = name;
    _secure = secure;
    read(_name, [this](const engine::Data* data, bool exists) { onDataLoaded(data, exists); });
}

void dzSettingsFile::onDataLoaded(const engine::Data* data, bool found)
{
    // A null pointer is a read error of something that stands there. _root stays the empty value
    // load set, and nothing is renamed or written.
    if (data == nullptr) {
        engine::logMessage("settings: cannot read '%s'; it stays untouched and is not saved", _name.c_str());
        finishLoad(LoadFailed);
        return;
    }
    if (!found) {
        // found is false, yet something stands under the name, such as a folder or FIFO. It is
        // treated as damage and set aside.
        if (exists(_name)) {
            recoverDamagedFile("is not a file");
            finishLoad(_state);
            return;
        }
        engine::Data copyBytes;
        Json::Value copy;
        // Plain files have no copy, so a missing plain file goes straight to an empty Ready
        // document.
        const CopyRead copyRead = _secure ? readCopy(copyBytes, copy) : CopyRead::None;
        if (copyRead == CopyRead::Unreadable) {
            // The first save would write its copy over the one that holds the progress.
            engine::logMessage("settings: '%s' is missing and its copy '%s.bak' cannot be read and stays "
                               "untouched; continuing from defaults without saving",
                _name.c_str(), _name.c_str());
            finishLoad(LoadFailed);
            return;
        }
        if (copyRead == CopyRead::Good) {
            engine::logMessage(
                "settings: '%s' is missing; continuing from '%s.bak'", _name.c_str(), _name.c_str());
            _root = std::move(copy);
            // Writing the copy back at once keeps the restore even when no save follows in this
            // run.
            writeBack(copyBytes);
        }
        finishLoad(Ready);
        return;
    }
    // Checked before parsing. Of an oversized file only kMaxStoredBytes + 1 bytes may have been
    // read, and those are never parsed.
    if (tooLarge(*data)) {
        recoverDamagedFile("is larger than any real one");
        finishLoad(_state);
        return;
    }
    // A plain file of no or one byte holds nothing.
    if (!_secure && data->getSize() <= 1) {
        finishLoad(Ready);
        return;
    }
    Json::Value root;
    if (!parseStored(*data, root)) {
        recoverDamagedFile("failed its check");
        finishLoad(_state);
        return;
    }
    // Decides whether a link under the name may later be written through. A secure file only
    // reaches this line after passing its digest check.
    _fileOwn = _secure || isOwnPlainForm(*data, root);
    _root = std::move(root);
    if (_secure) {
        // Runs only after a good secure load. On the other paths the copy was already examined by
        // readCopy.
        keepUnreadableCopy();
    }
    finishLoad(Ready);
}

bool dzSettingsFile::parseStored(const engine::Data& data, Json::Value& root) const
{
    // A null Data stands for an empty file and counts as failing the check.
    if (data.isNull()) {
        return false;
    }
    std::string text;
    if (_secure) {
        if (!unwrapSecure(data.getBytes(), static_cast<std::size_t>(data.getSize()), text)) {
            return false;
        }
    } else {
        text.assign(reinterpret_cast<const char*>(data.getBytes()), static_cast<std::size_t>(data.getSize()));
    }
    std::string errors;
    if (!parseJson(text, root, errors)) {
        engine::logMessage("settings: '%s' does not parse: %s", _name.c_str(), errors.c_str());
        return false;
    }
    // A valid JSON array, number or string also fails: the document must be an object.
    return root.isObject();
}

bool dzSettingsFile::unwrapSecure(const unsigned char* bytes, std::size_t size, std::string& jsonText)
{
    // Example: a 40-byte file unscrambles into 32 digest characters and 8 bytes of JSON. Anything
    // under 32 bytes cannot hold the digest.
    if (size < kDigestLength) {
        return false;
    }
    std::string plain(size, '\0');
    // The scramble covers the digest and the text together, so it is undone over the whole buffer
    // before the split.
    xorScrambleBytes(bytes, size, reinterpret_cast<unsigned char*>(plain.data()), settingsFileKey());
    jsonText = plain.substr(kDigestLength);
    // The digest is computed again over the text and compared as lower-case hex, the form
    // serialize writes.
    return md5Hex(jsonText) == plain.substr(0, kDigestLength);
}

dzSettingsFile::CopyRead dzSettingsFile::readCopy(engine::Data& bytes, Json::Value& root)
{
    const std::string copyName = _name + ".bak";
    CopyRead result = CopyRead::None;
    bool damaged = false;
    bool notAFile = false;
    // The read is synchronous. The outcome is only recorded here, and any renaming happens after
    // the completion has returned.
    read(copyName, [&](const engine::Data* data, bool found) {
        if (data == nullptr) {
            result = CopyRead::Unreadable;
        } else if (!found) {
            notAFile = true;
        } else if (!tooLarge(*data) && parseStored(*data, root)) {
            bytes.copy(data->getBytes(), data->getSize());
            result = CopyRead::Good;
        } else {
            damaged = true;
        }
    });
    // Only a copy that passed its check may later be written through a link.
    _copyOwn = result == CopyRead::Good;
    // Kept like the file itself, before the next save writes a new copy.
    if (damaged) {
        setCopyAside("failed its check");
    } else if (notAFile && exists(copyName)) {
        setCopyAside("is not a file");
    }
    return result;
}

void dzSettingsFile::setCopyAside(const char* problem)
{
    const std::string copyName = _name + ".bak";
    const std::string aside = setAside(copyName);
    if (aside.empty()) {
        engine::logMessage("settings: the copy '%s' %s and cannot be set aside", copyName.c_str(), problem);
    } else {
        engine::logMessage("settings: the copy '%s' %s; kept as '%s'", copyName.c_str(), problem, aside.c_str());
    }
}

void dzSettingsFile::keepUnreadableCopy()
{
    bool notAFile = false;
    // Runs after a good secure load to set the flags that save() and mayWriteThroughLink consult.
    // The parsed copy itself is thrown away.
    read(_name + ".bak", [this, &notAFile](const engine::Data* data, bool found) {
        // While set, save() leaves the copy alone for the rest of the run.
        _copyKept = data == nullptr;
        notAFile = data != nullptr && !found;
        Json::Value copy;
        _copyOwn = data != nullptr && found && !tooLarge(*data) && parseStored(*data, copy);
    });
    if (_copyKept) {
        engine::logMessage(
            "settings: the copy '%s.bak' cannot be read; it stays untouched and is not written", _name.c_str());
    } else if (notAFile && exists(_name + ".bak")) {
        setCopyAside("is not a file");
    }
}

bool dzSettingsFile::tooLarge(const engine::Data& data)
{
    // Example: 1048577 bytes (2^20 + 1) is too large; exactly 1048576 is allowed.
    return data.getSize() > kMaxStoredBytes;
}

bool dzSettingsFile::isOwnPlainForm(const engine::Data& data, const Json::Value& root)
{
    const std::string_view text(
        reinterpret_cast<const char*>(data.getBytes()), static_cast<std::size_t>(data.getSize()));
    return text == compactJson(root);
}

std::string dzSettingsFile::setAside(const std::string& name)
{
    // The rename refuses a name in use, also one that appears after a look.
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string candidate = name + ".corrupt-" + std::to_string(n);
        // Example: if "save.sav.corrupt-1" is taken, the rename fails, that name exists, and the
        // loop tries "save.sav.corrupt-2".
        if (rename(name, candidate)) {
            return candidate;
        }
        // A failed rename to a free name means the move itself cannot be done (a read-only folder,
        // say), so further names are not tried.
        if (!exists(candidate)) {
            break;
        }
    }
    return std::string();
}

bool dzSettingsFile::mayWriteThroughLink(const std::string& name) const
{
    // Any other name, including the names used for setting files aside, gets false.
    return name == _name ? _fileOwn : name == _name + ".bak" && _copyOwn;
}

void dzSettingsFile::writeBack(const engine::Data& bytes)
{
    // A failure is only logged; the load still ends Ready.
    write(_name, bytes, [this](bool ok) {
        if (!ok) {
            engine::logMessage("settings: cannot write '%s' back from its copy", _name.c_str());
        }
    });
}

void dzSettingsFile::recoverDamagedFile(const char* problem)
{
    // The file is moved first, so a later save cannot write over the damaged bytes. The copy is
    // still read when the move fails.
    const std::string aside = setAside(_name);
    engine::Data copyBytes;
    Json::Value copy;
    const CopyRead copyRead = _secure ? readCopy(copyBytes, copy) : CopyRead::None;
    const bool restored = copyRead == CopyRead::Good;
    // Without a good copy the document restarts as an empty object, not the null value.
    _root = restored ? std::move(copy) : Json::Value(Json::objectValue);
    if (copyRead == CopyRead::Unreadable) {
        // Saving would write a copy over the one that holds the progress.
        const std::string kept = aside.empty() ? "cannot be set aside" : "is kept as '" + aside + "'";
        engine::logMessage("settings: '%s' %s and %s; its copy '%s.bak' cannot be read and stays untouched; "
                           "continuing from defaults without saving",
            _name.c_str(), problem, kept.c_str(), _name.c_str());
        // This state is handed on by onDataLoaded's finishLoad(_state).
        _state = LoadFailed;
        return;
    }
    // Example: a damaged secure file with a good copy logs "continuing from '<name>.bak'"; without
    // one, "defaults (no good copy)".
    const std::string from
        = restored ? "'" + _name + ".bak'" : std::string(_secure ? "defaults (no good copy)" : "defaults");
    if (aside.empty()) {
        // Saving would overwrite the damaged file: refuse it for this run.
        engine::logMessage("settings: '%s' %s and cannot be set aside; continuing from %s without saving",
            _name.c_str(), problem, from.c_str());
        _state = LoadFailed;
        return;
    }
    engine::logMessage("settings: '%s' %s; kept as '%s', continuing from %s", _name.c_str(), problem,
        aside.c_str(), from.c_str());
    // Reached only when the damaged file was moved out of the way, so nothing damaged is replaced.
    if (restored) {
        writeBack(copyBytes);
    }
    _state = Ready;
}

void dzSettingsFile::finishLoad(State state)
{
    _state = state;
    // The completion is taken out before it runs, so a call it makes, or a later finishLoad,
    // cannot run it a second time.
    Completion done = std::move(_onLoaded);
    _onLoaded = nullptr;
    if (done) {
        done(_state);
    }
}

std::string dzSettingsFile::serialize() const
{
    // A document nothing was stored in yet is written as an empty object.
    const std::string text = compactJson(_root.isNull() ? Json::Value(Json::objectValue) : _root);
    if (!_secure) {
        return text;
    }
    // Digest first, then text, matching the split in unwrapSecure. The scramble runs in place over
    // the whole buffer.
    std::string bytes = md5Hex(text) + text;
    xorScrambleBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        reinterpret_cast<unsigned char*>(bytes.data()), settingsFileKey());
    return bytes;
}

void dzSettingsFile::save(Completion done)
{
    // A save after a failed one tries again instead of being refused.
    if (_state == SaveFailed) {
        _state = Ready;
    }
    // Loading, Saving, LoadFailed and NotLoaded get their state back at once, so a LoadFailed
    // document is never written.
    if (_state != Ready) {
        if (done) {
            done(_state);
        }
        return;
    }
    _onSaved = std::move(done);
    _state = Saving;
    const std::string bytes = serialize();
    // A file the next load would set aside as too large is not written: the
    // last good file and its copy stay as they are.
    if (bytes.size() > static_cast<std::size_t>(kMaxStoredBytes)) {
        if (!_writeFailureLogged) {
            engine::logMessage("settings: '%s' would be %zu bytes, more than the %d it may hold; not saved",
                _name.c_str(), bytes.size(), kMaxStoredBytes);
        }
        // finishSave(false) marks the failure as logged, so repeated oversized saves log only
        // once.
        finishSave(false);
        return;
    }
    engine::Data data;
    data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    // data is captured by reference. That works because the completion, and the copy write inside
    // it, run before write returns.
    write(_name, data, [this, &data](bool ok) {
        if (!ok && !_writeFailureLogged) {
            engine::logMessage("settings: cannot write '%s'; the next save tries again", _name.c_str());
        } else if (ok && _secure && !_copyKept) {
            // The last good copy, used when the file itself is found damaged.
            write(_name + ".bak", data, [this](bool backupOk) {
                if (!backupOk && !_copyFailureLogged) {
                    engine::logMessage("settings: cannot write the copy '%s.bak'", _name.c_str());
                }
                // Cleared by a successful copy write, so a later copy failure is logged again.
                _copyFailureLogged = !backupOk;
            });
        }
        // The result depends only on the file: a failed copy write is logged, but the save still
        // ends Ready.
        finishSave(ok);
    });
}

void dzSettingsFile::finishSave(bool written)
{
    // Each failure is logged once, until a save succeeds again: a folder that
    // cannot be written would otherwise log every save.
    _writeFailureLogged = !written;
    _state = written ? Ready : SaveFailed;
    Completion saved = std::move(_onSaved);
    _onSaved = nullptr;
    if (saved) {
        saved(_state);
    }
}

bool dzSettingsFile::getBool(const std::string& key, bool defaultValue) const
{
    // A root that is not an object (null before anything is set) reads as missing, so each getter
    // returns its default.
    const Json::Value* value = _root.isObject() ? _root.find(key.data(), key.data() + key.size()) : nullptr;
    // Only a JSON boolean counts; 1 or "true" give the default.
    return value != nullptr && value->isBool() ? value->asBool() : defaultValue;
}

int dzSettingsFile::getInt(const std::string& key, int defaultValue) const
{
    const Json::Value* value = _root.isObject() ? _root.find(key.data(), key.data() + key.size()) : nullptr;
    return value != nullptr ? numberOr<int>(*value, defaultValue) : defaultValue;
}

float dzSettingsFile::getFloat(const std::string& key, float defaultValue) const
{
    const Json::Value* value = _root.isObject() ? _root.find(key.data(), key.data() + key.size()) : nullptr;
    return value != nullptr ? numberOr<float>(*value, defaultValue) : defaultValue;
}

double dzSettingsFile::getDouble(const std::string& key, double defaultValue) const
{
    const Json::Value* value = _root.isObject() ? _root.find(key.data(), key.data() + key.size()) : nullptr;
    return value != nullptr ? numberOr<double>(*value, defaultValue) : defaultValue;
}

std::string dzSettingsFile::getString(const std::string& key, const std::string& defaultValue) const
{
    const Json::Value* value = _root.isObject() ? _root.find(key.data(), key.data() + key.size()) : nullptr;
    // Numbers are not turned into text: a stored 5 gives the default.
    return value != nullptr && value->isString() ? value->asString() : defaultValue;
}

bool dzSettingsFile::hasKey(const std::string& key) const
{
    return _root.isObject() && _root.isMember(key);
}

void dzSettingsFile::removeKey(const std::string& key)
{
    if (_root.isObject()) {
        _root.removeMember(key);
    }
}

void dzSettingsFile::set(const std::string& key, Json::Value value)
{
    if (!_root.isObject()) {
        // The first set on a new document, or one loaded from a missing file, turns the null root
        // into an object.
        _root = Json::Value(Json::objectValue);
    }
    _root[key] = std::move(value);
}

bool dzSettingsFile::setBool(const std::string& key, bool value, bool saveNow)
{
    set(key, Json::Value(value));
    return saveIfAsked(saveNow);
}

bool dzSettingsFile::setInt(const std::string& key, int value, bool saveNow)
{
    set(key, Json::Value(value));
    return saveIfAsked(saveNow);
}

bool dzSettingsFile::setString(const std::string& key, const std::string& value, bool saveNow)
{
    set(key, Json::Value(value));
    return saveIfAsked(saveNow);
}

bool dzSettingsFile::saveIfAsked(bool saveNow)
{
    if (!saveNow) {
        return true;
    }
    State result = NotLoaded;
    // Relies on save calling its completion before it returns. Until it runs, result stays
    // NotLoaded and the answer is false.
    save([&result](State state) { result = state; });
    return result == Ready;
}

void dzSettingsFile::setBool(const std::string& key, bool value)
{
    set(key, Json::Value(value));
}

void dzSettingsFile::setInt(const std::string& key, int value)
{
    set(key, Json::Value(value));
}

void dzSettingsFile::setFloat(const std::string& key, float value)
{
    set(key, Json::Value(static_cast<double>(value)));
}

void dzSettingsFile::setDouble(const std::string& key, double value)
{
    set(key, Json::Value(value));
}

void dzSettingsFile::migrateSaveData()
{
    // A missing version reads as "0", so a document without one is migrated.
    if (getString("__version_code", "0") != "0") {
        return;
    }
    // Example: "challenge_5" = true becomes "challenge_completed_4" = true, and "challenge_5" is
    // removed. A false or non-boolean member stays as it is.
    for (int i = 2; i <= 30; ++i) {
        const std::string oldKey = "challenge_" + std::to_string(i);
        if (getBool(oldKey, false)) {
            setBool("challenge_completed_" + std::to_string(i - 1), true);
            removeKey(oldKey);
        }
    }
    set("__version_code", Json::Value("0_1"));
}

// In the base class, read and write never call their completions, and rename and exists answer
// false. dzSettingsFile_Steam overrides all four with real storage.
void dzSettingsFile::read(const std::string&, const ReadCompletion&)
{
}

void dzSettingsFile::write(const std::string&, const engine::Data&, const WriteCompletion&)
{
}

bool dzSettingsFile::rename(const std::string&, const std::string&)
{
    return false;
}

bool dzSettingsFile::exists(const std::string&)
{
    return false;
}
