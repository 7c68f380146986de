#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

using dzTextTable = std::unordered_map<std::string, std::string>;

// The texts of the current language, looked up by key. Five languages: en,
// de, fr, es, ru, each a JSON object of key -> text in
// "languages/language_<code>.json". The choice is kept in "defaults.sav"
// under "language". A key missing (or empty) in the current language falls
// back to English, then to the key itself. Main thread only.
class dzLocalization {
public:
    static constexpr int kLanguageCount = 5;

    static dzLocalization* getInstance();
    // For tests: forgets every loaded text and goes back to English.
    static void resetInstance();

    // Takes a code ("de") or a storefront language name ("german"; a longer
    // text that is no known name means "en"); an unsupported code means "en".
    // Loads and stores the language unless it is the stored one and texts are
    // loaded. False, with a log line, when its file cannot be loaded: the
    // current language and its texts then stay, and nothing is stored.
    bool setLanguage(const std::string& codeOrName);
    std::string getLanguageCode() const;
    // The current language's place in the list (0 "en" to 4 "ru").
    int getLanguageIndex() const { return _languageIndex; }
    // The code at a place in the list; "en" outside 0 to 4.
    static std::string languageCodeAt(int index);
    // The display key of the current language ("German") looked up and
    // upper-cased.
    std::string getLanguageDisplayName() const;

    std::string getText(const std::string& key) const;
    std::string getTextUpper(const std::string& key) const;

    static bool isSupportedLanguageCode(const std::string& code);
    // "english" "en", "german" "de", "french" "fr", "spanish" "es",
    // "russian" "ru"; any other text "en".
    static std::string languageCodeFromName(const std::string& name);
    // "languages/language_" + code + ".json"
    static std::string languageFilePath(const std::string& code);

    // Replaces the current texts with the code's file; false (texts unchanged)
    // when the file is missing, empty or not a table of texts. English, the
    // fallback, is read first when it is not loaded yet, whatever the outcome.
    bool loadLanguageFile(const std::string& code);

private:
    static int indexOf(const std::string& code);
    static bool readLanguageFile(const std::string& code, dzTextTable& table);

    uint16_t _languageIndex = 0;
    dzTextTable _texts;
    // English, the fallback of every other language; loaded by the first
    // loadLanguageFile, even one that fails.
    dzTextTable _english;
};

// Adds the members of a JSON object to the table: texts as they are, numbers
// as decimal text, booleans as "true" / "false". False, with a log line naming
// the source, when the text is not a JSON object or a member is an array or an
// object; the table is then unchanged.
bool parseLanguageData(const char* text, dzTextTable& table, const char* source = "language table");

// UTF-8 text upper-cased: ASCII, Latin-1 letters and Cyrillic; other
// characters (and invalid bytes) are kept as they are.
std::string utf8ToUpper(const std::string& text);
