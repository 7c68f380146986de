#pragma once

#include "tools/resgen/OutputFolder.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

// One bitmap font to bake: fonts/<name>.fnt with its page fonts/<name>.png.
struct FontSpec {
    std::string name; // "TVL_gobly"
    std::string face; // file name in the font folder, "DejaVuSans-Bold.ttf"
    int size = 0; // pixel height
};

// Rasterises TrueType faces into bitmap fonts in the text .fnt format: white glyphs with their
// coverage as alpha on one power-of-two page, one "char" line per character of the ranges that
// the face has (a character it lacks is reported and left out, and the bake fails).
class FontBaker {
public:
    FontBaker(std::filesystem::path fontFolder, const OutputFolder& output)
        : _fontFolder(std::move(fontFolder))
        , _output(output)
    {
    }

    bool bake(const FontSpec& font, const std::vector<std::pair<char32_t, char32_t>>& ranges) const;

private:
    std::filesystem::path _fontFolder;
    const OutputFolder& _output;
};

// Reads resources/fonts.json: {"characters": [[first, last], ...], "fonts": [{"name", "face", "size"}, ...]}.
bool readFontList(const std::filesystem::path& file, std::vector<FontSpec>& fonts,
    std::vector<std::pair<char32_t, char32_t>>& ranges);

} // namespace resgen
