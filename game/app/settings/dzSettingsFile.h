#pragma once

#include "engine/foundation/Data.h"

#include <json/value.h>

#include <functional>
#include <string>

// One JSON settings document kept through the storefront's remote storage:
// "save.sav" (secure) or "defaults.sav" (plain).
//
// Stored forms: plain is the compact JSON text (one line and a line feed).
// Secure is the lower-case hexadecimal MD5 of that text (32 characters)
// followed by the text, the whole scrambled with the settings key. The
// scrambling only keeps the file from being read or edited at a glance.
//
// States: a new file is NotLoaded; load() reads it (Loading -> Ready or
// LoadFailed); save() writes it (Ready -> Saving -> Ready or SaveFailed; a
// save from SaveFailed tries again; a failed write is logged once, until a
// write succeeds again). A document whose stored form would be larger than
// kMaxStoredBytes is not written (neither the file nor its copy): the save
// fails as a failed write does. A missing file loads as an empty, ready
// document. A damaged file (one that does not parse, is nested too deeply,
// has a root that is not an object, is larger than kMaxStoredBytes, or for a
// secure file fails its digest or is empty or one byte long) or something
// that is not a file under its name (a folder, a FIFO, a socket, a link loop)
// is renamed aside ("<name>.corrupt-<n>", never deleted, never over another
// name) and logged in one line. A secure file
// then continues from its last good copy ("<name>.bak", written after every
// successful save) when that passes the check, and the copy is written back
// under the name at once so the restore outlasts the run; a plain file, or a
// secure one without a good copy, starts from the defaults. Either way the
// file is Ready and saves go on. A missing secure file with a good copy
// continues from the copy the same way. A copy that fails the check, or is not
// a file, is set aside as "<name>.bak.corrupt-<n>" with a log line. When the damaged file
// cannot be set aside (a read-only folder) the copy is still read, but the
// file is LoadFailed: saves are refused, so nothing is overwritten. A read
// error of a file that stands there (no permission, an I/O error, a short
// read) is LoadFailed with an empty document and one log line: the file stays
// untouched. A secure file
// whose copy cannot be read loads without the copy, which is never written
// over: when the file itself is missing or damaged, it is LoadFailed (from the
// defaults); when the file is good, its saves leave the copy alone. Both are
// logged in one line.
//
// A file or copy read through a link is written through it only when it was
// the game's own: a secure one that passed its check, a plain one in exactly
// the form this class writes. Any other link is set aside when saving, with a
// log line, and a file is written in its place, as it is when the folder the
// link leads to cannot be written.
//
// Completions run inside the call that started the load or save. Main thread
// only.
class dzSettingsFile {
public:
    enum State : int32_t {
        Loading = 0,
        Ready = 1,
        LoadFailed = 2,
        Saving = 3,
        SaveFailed = 4,
        NotLoaded = 5,
    };
    using Completion = std::function<void(State)>;
    // Read completion: the bytes (null on a read error; a null Data when the
    // file does not exist or is empty) and whether a file is stored under the
    // name (false for a folder, a FIFO or a device, also behind a link). A
    // file larger than kMaxStoredBytes need not be read whole: its first
    // kMaxStoredBytes + 1 bytes show it is too large.
    using ReadCompletion = std::function<void(const engine::Data* data, bool exists)>;
    using WriteCompletion = std::function<void(bool ok)>;

    // A stored file (or its copy) larger than this counts as damaged when read
    // and is never written; real ones are a few KiB.
    static constexpr int32_t kMaxStoredBytes = int32_t(1) << 20;

    dzSettingsFile() = default;
    virtual ~dzSettingsFile() = default;
    dzSettingsFile(const dzSettingsFile&) = delete;
    dzSettingsFile& operator=(const dzSettingsFile&) = delete;

    // Only from NotLoaded; in any other state `done` (if set) gets the
    // current state at once and nothing else happens.
    void load(const std::string& name, Completion done, bool secure);
    // Writes the document (see the class comment); `done` may be empty.
    void save(Completion done = {});

    bool getBool(const std::string& key, bool defaultValue) const;
    // The stored number converted; the default for a missing key, a value that
    // is not a number, or one outside the asked type's range.
    int getInt(const std::string& key, int defaultValue) const;
    float getFloat(const std::string& key, float defaultValue) const;
    double getDouble(const std::string& key, double defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;

    // Replace the member; saveNow saves at once without a completion. False
    // only when that save did not write the file (the new value stays in the
    // document for this run, and the next save writes the whole document).
    bool setBool(const std::string& key, bool value, bool saveNow);
    bool setInt(const std::string& key, int value, bool saveNow);
    bool setString(const std::string& key, const std::string& value, bool saveNow);
    // These forms never save.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Rewrites the older "save.sav" layout once: "challenge_<i>" = true
    // (i = 2..30) becomes "challenge_completed_<i-1>" = true, and
    // "__version_code" becomes "0_1". Does nothing once that is set. Never saves.
    void migrateSaveData();

    State getState() const { return _state; }
    const std::string& getName() const { return _name; }
    bool isSecure() const { return _secure; }
    const Json::Value& getRoot() const { return _root; }

    // The bytes the document is stored as (plain or secure form).
    std::string serialize() const;
    // Secure form -> JSON text; false when the digest does not match.
    static bool unwrapSecure(const unsigned char* bytes, std::size_t size, std::string& jsonText);

protected:
    // Storage, synchronous in the game: the completion runs before returning.
    virtual void read(const std::string& name, const ReadCompletion& done);
    virtual void write(const std::string& name, const engine::Data& data, const WriteCompletion& done);
    // Moves what is stored under a name to a new name; false when it could not.
    virtual bool rename(const std::string& from, const std::string& to);
    // Whether anything (a file, a folder, ...) stands under the name.
    virtual bool exists(const std::string& name);
    // Whether a link under the name (the file or its copy) may be written
    // through: what was read through it was the game's own.
    bool mayWriteThroughLink(const std::string& name) const;

private:
    void onDataLoaded(const engine::Data* data, bool exists);
    // Parses a stored form into `root`; false when it fails its check.
    bool parseStored(const engine::Data& data, Json::Value& root) const;
    // Sets a damaged file aside and continues from its copy or the defaults.
    void recoverDamagedFile(const char* problem);
    enum class CopyRead { Good, None, Unreadable };
    // The secure file's last good copy: its stored bytes and document when
    // Good; None when there is none or it fails the check (a damaged copy is
    // set aside and logged); Unreadable when it cannot be read (not logged).
    CopyRead readCopy(engine::Data& bytes, Json::Value& root);
    // After a good load: a copy that cannot be read is never written, one
    // that is not a file is set aside (both logged).
    void keepUnreadableCopy();
    void setCopyAside(const char* problem);
    // The plain text is the compact form this class writes of the document.
    static bool isOwnPlainForm(const engine::Data& data, const Json::Value& root);
    static bool tooLarge(const engine::Data& data);
    // Renames what stands under the name to the first free "<name>.corrupt-<n>";
    // that name, or empty when it could not be moved.
    std::string setAside(const std::string& name);
    // Stores the copy's bytes under the file's own name again.
    void writeBack(const engine::Data& bytes);
    void finishLoad(State state);
    // Ends a save: Ready when the file was written, else SaveFailed.
    void finishSave(bool written);
    void set(const std::string& key, Json::Value value);
    // Saves when asked; whether the file was written (true when not asked).
    bool saveIfAsked(bool saveNow);

    State _state = NotLoaded;
    Completion _onLoaded;
    Completion _onSaved;
    Json::Value _root;
    bool _secure = false;
    std::string _name;
    // The last write of the file, or of its copy, failed and was logged.
    bool _writeFailureLogged = false;
    bool _copyFailureLogged = false;
    // The copy could not be read: saves leave it as it is.
    bool _copyKept = false;
    // What was read of the file, or of its copy, was the game's own.
    bool _fileOwn = false;
    bool _copyOwn = false;
};

// The key of the secure settings form: the TOVSHOLT_SETTINGS_KEY build
// setting, 30 characters. Changing it makes every existing "save.sav" unreadable.
const std::string& settingsFileKey();
