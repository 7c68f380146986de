/*
 * Takes the first set, non-empty locale variable and reduces it to a lower-cased two-letter
 * language code, falling back to "en".
 */
#include "platform/Locale.h"

#include <cctype>
#include <cstdlib>

namespace platform {

std::string userLanguageCode()
{
    const char* value = nullptr;
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* candidate = std::getenv(name);
        if (candidate && *candidate) {
            value = candidate;
            break;
        }
    }
    if (!value) {
        return "en";
    }
    std::string text(value);
    // Two letters followed by the end or a non-letter: "de_DE" and "fr" pass, "deu" and "C" do
    // not.
    bool twoLetters = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0]))
        && std::isalpha(static_cast<unsigned char>(text[1]))
        && (text.size() == 2 || !std::isalpha(static_cast<unsigned char>(text[2])));
    if (!twoLetters || text == "C" || text.rfind("POSIX", 0) == 0) {
        return "en";
    }
    // Letters are lowered, so "DE_de" gives "de".
    return { static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))),
        static_cast<char>(std::tolower(static_cast<unsigned char>(text[1]))) };
}

} // namespace platform
