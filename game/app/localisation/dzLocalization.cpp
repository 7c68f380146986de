/*
 * Holds the game's texts for one of five languages and looks keys up with an English fallback.
 * getInstance creates the single instance lazily, and resetInstance destroys it. setLanguage turns
 * a code or storefront name into a code, loads that language's file through loadLanguageFile, and
 * records the choice in the defaults settings file. A lookup tries the current table, then the
 * English table, and finally returns the key itself. parseLanguageData fills a table from a flat
 * JSON object, and utf8ToUpper upper-cases ASCII, Latin-1 and Cyrillic letters for display.
 */
#include "game/app/localisation/dzLocalization.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "game/app/data/dzJsonField.h"
#include "game/app/settings/dzSettingsManager.h"

#include <memory>

namespace {

struct Language {
    const char* code;
    const char* storefrontName;
    const char* displayKey;
};

// A language's position here is its index: _languageIndex points into this array, and entry 0 is
// what languageCodeAt falls back to.
constexpr Language kLanguages[dzLocalization::kLanguageCount] = {
    { "en", "english", "English" },
    { "de", "german", "German" },
    { "fr", "french", "French" },
    { "es", "spanish", "Spanish" },
    { "ru", "russian", "Russian" },
};

// With the code this gives, for example, "languages/language_de.json".
const std::string kLanguageFilePrefix = "languages/language_";
const char* const kDefaultsFile = "defaults.sav";
const char* const kLanguageKey = "language";

// A function-local static: created on first use, and emptied by resetInstance so that the next
// getInstance starts afresh.
std::unique_ptr<dzLocalization>& instance()
{
    static std::unique_ptr<dzLocalization> localization;
    return localization;
}

// The text under the key when it is there and not empty; null otherwise.
const std::string* lookUp(const dzTextTable& table, const std::string& key)
{
    auto found = table.find(key);
    // An empty text counts as missing, so getText falls through to English for it.
    return found != table.end() && !found->second.empty() ? &found->second : nullptr;
}

// Writes one to three bytes. Input here comes from a two-byte sequence, so it stays below 0x800:
// 0xC4 gives 0xC3, 0x84.
void appendUtf8(std::string& out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xc0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

unsigned upperCodePoint(unsigned c)
{
    if (c >= 'a' && c <= 'z') {
        return c - 0x20;
    }
    // Latin-1 à..þ except ÷; ÿ and ß have no single upper-case form here.
    if (c >= 0xe0 && c <= 0xfe && c != 0xf7) {
        return c - 0x20;
    }
    // Cyrillic а..я, then ѐ..џ.
    if (c >= 0x430 && c <= 0x44f) {
        return c - 0x20;
    }
    // Shifts 0x450 to 0x45F down to 0x400 to 0x40F, so 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45f) {
        return c - 0x50;
    }
    return c;
}

} // namespace

dzLocalization* dzLocalization::getInstance()
{
    if (!instance()) {
        instance() = std::make_unique<dzLocalization>();
    }
    return instance().get();
}

void dzLocalization::resetInstance()
{
    instance().reset();
}

std::string dzLocalization::languageFilePath(const std::string& code)
{
    return kLanguageFilePrefix + code + ".json";
}

int dzLocalization::indexOf(const std::string& code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code == kLanguages[i].code) {
            return i;
        }
    }
    return -1;
}

bool dzLocalization::isSupportedLanguageCode(const std::string& code)
{
    return indexOf(code) >= 0;
}

std::string dzLocalization::languageCodeFromName(const std::string& name)
{
    for (const Language& language : kLanguages) {
        if (name == language.storefrontName) {
            return language.code;
        }
    }
    return "en";
}

bool dzLocalization::setLanguage(const std::string& codeOrName)
{
    // Anything longer than two characters is treated as a storefront name ("german" gives "de"),
    // and an unknown name gives "en".
    std::string code = codeOrName.size() > 2 ? languageCodeFromName(codeOrName) : codeOrName;
    dzSettingsFile* defaults = dzSettingsManager::getInstance()->getFile(kDefaultsFile);
    const std::string stored = defaults != nullptr ? defaults->getString(kLanguageKey, "en") : "en";
    // Nothing to do when the stored choice, the active language and the loaded texts already
    // agree.
    if (code == stored && code == getLanguageCode() && !_texts.empty()) {
        return true;
    }
    // An unsupported code falls back to English rather than failing.
    if (!isSupportedLanguageCode(code)) {
        code = "en";
    }
    // On failure, _texts and _languageIndex keep the old language.
    if (!loadLanguageFile(code)) {
        engine::logMessage("localisation: cannot load the language '%s'; '%s' stays", code.c_str(),
            getLanguageCode().c_str());
        return false;
    }
    // Never -1 here, since the code was checked or replaced by "en" above.
    _languageIndex = static_cast<uint16_t>(indexOf(code));
    if (defaults != nullptr) {
        // The choice is saved only after the file has loaded.
        defaults->setString(kLanguageKey, code, true);
    }
    return true;
}

bool dzLocalization::readLanguageFile(const std::string& code, dzTextTable& table)
{
    const std::string path = languageFilePath(code);
    const std::string text = engine::readResourceText(path);
    // Merges into the table only when the whole document parses.
    return parseLanguageData(text.c_str(), table, path.c_str());
}

bool dzLocalization::loadLanguageFile(const std::string& code)
{
    // English backs every language, so it is there even when the asked
    // file cannot be read.
    if (_english.empty() && code != "en" && !readLanguageFile("en", _english)) {
        engine::logMessage("localisation: no English texts to fall back on");
    }
    dzTextTable table;
    if (!readLanguageFile(code, table)) {
        return false;
    }
    // Loading English directly also refreshes the fallback table.
    if (code == "en") {
        _english = table;
    }
    // Replaces the whole table, so keys of the previous language do not linger.
    _texts = std::move(table);
    return true;
}

std::string dzLocalization::getLanguageCode() const
{
    return kLanguages[_languageIndex].code;
}

std::string dzLocalization::languageCodeAt(int index)
{
    // An index out of range gives the first language's code, "en".
    return index >= 0 && index < kLanguageCount ? kLanguages[index].code : kLanguages[0].code;
}

std::string dzLocalization::getLanguageDisplayName() const
{
    // The display key is itself looked up in the current language, then upper-cased.
    return getTextUpper(kLanguages[_languageIndex].displayKey);
}

std::string dzLocalization::getText(const std::string& key) const
{
    if (const std::string* text = lookUp(_texts, key)) {
        return *text;
    }
    if (const std::string* text = lookUp(_english, key)) {
        return *text;
    }
    // With no text anywhere, the key is shown as it is.
    return key;
}

std::string dzLocalization::getTextUpper(const std::string& key) const
{
    return utf8ToUpper(getText(key));
}

bool parseLanguageData(const char* text, dzTextTable& table, const char* source)
{
    // A scratch table, so a document that fails part-way changes nothing in the caller's table.
    dzTextTable scratch;
    const bool ok = dzReadDataText(text, source, [&scratch](const dzJsonField& root) {
        root.forEach([&scratch](const std::string& name, const dzJsonField& member) {
            if (member.isContainer()) {
                // A nested list or object rejects the whole document.
                throw dzDataError("'" + name + "' holds a list or an object, not a text");
            }
            scratch[name] = member.asString();
        });
    });
    if (!ok) {
        return false;
    }
    // Merges the scratch table into the caller's: keys the document lacks keep their earlier text.
    for (auto& [key, value] : scratch) {
        table[key] = std::move(value);
    }
    return true;
}

std::string utf8ToUpper(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(upperCodePoint(lead));
            ++i;
            continue;
        }
        // Two-byte sequences cover every letter mapped here; anything else is copied as it is.
        if ((lead & 0xe0) == 0xc0 && i + 1 < size && (bytes[i + 1] & 0xc0) == 0x80) {
            const unsigned codePoint = ((lead & 0x1fu) << 6) | (bytes[i + 1] & 0x3fu);
            // An overlong form below 0x80 is not decoded; its bytes are copied unchanged.
            if (codePoint >= 0x80) {
                appendUtf8(out, upperCodePoint(codePoint));
                i += 2;
                continue;
            }
        }
        // Stray continuation bytes and three- or four-byte sequences pass through byte by byte.
        out += static_cast<char>(lead);
        ++i;
    }
    return out;
}
