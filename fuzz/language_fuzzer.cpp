// Feeds arbitrary bytes to the language-table parser and upper-cases every
// text it keeps, as the menus do. A refused table leaves the texts loaded
// before it untouched.

#include "fuzz/FuzzSupport.h"
#include "game/app/localisation/dzLocalization.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::asText(data, size);
    const dzTextTable before { { "menu_play", "Play" }, { "German", "Deutsch" } };
    dzTextTable table = before;
    if (!parseLanguageData(text.c_str(), table, "language table")) {
        fuzz::check(table == before, "a refused table leaves the texts as they were");
        return 0;
    }
    for (const auto& entry : table) {
        const std::string upper = utf8ToUpper(entry.second);
        fuzz::check(utf8ToUpper(upper) == upper, "upper-casing an upper-cased text changes nothing");
    }
    // The same on raw bytes, valid UTF-8 or not.
    const std::string upper = utf8ToUpper(text);
    fuzz::check(utf8ToUpper(upper) == upper, "upper-casing an upper-cased text changes nothing");
    return 0;
}
