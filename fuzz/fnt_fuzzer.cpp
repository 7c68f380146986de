// Feeds arbitrary bytes to the bitmap-font reader as a ".fnt" file (the text
// form, or the binary form when they begin "BMF") and checks that every glyph
// it keeps is in its character set.

#include "engine/foundation/AutoreleasePool.h"
#include "engine/rendering/text/BMFontConfiguration.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratchFile("font.fnt", data, size);
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::create(path);
    if (font) {
        const auto* characters = font->getCharacterSet();
        fuzz::check(characters != nullptr, "a parsed font has a character set");
        for (const engine::BMFontDef& glyph : font->getFontDefs()) {
            fuzz::check(characters->count(glyph.charID) == 1, "every glyph is in the character set");
        }
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
