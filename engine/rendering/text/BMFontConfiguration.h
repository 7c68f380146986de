#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Rect.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One glyph of a bitmap font: its rectangle on the page (pixels) and its
// offsets and advance (font pixels).
struct BMFontDef {
    uint32_t charID = 0;
    Rect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A parsed .fnt description, text or binary ("BMF"): glyphs in file order
// (duplicates kept), kerning pairs keyed (first << 16) | (second & 0xFFFF),
// line height, padding and the full path of the page image. A text line that
// lacks a key its kind reads gets the key's default (0) and a log line; the
// binary form reads nothing past a block or the file. Main thread only.
class BMFontConfiguration : public Ref {
public:
    // Autoreleased; null when the file is missing or empty.
    static BMFontConfiguration* create(const std::string& fntFilePath);

    ~BMFontConfiguration() override = default;

    bool initWithFNTfile(const std::string& fntFilePath);

    const std::vector<BMFontDef>& getFontDefs() const { return _fontDefDictionary; }
    const std::unordered_map<uint32_t, int32_t>& getKerningDictionary() const { return _kerningDictionary; }
    int32_t getCommonHeight() const { return _commonHeight; }
    const BMFontPadding& getPadding() const { return _padding; }
    const std::string& getAtlasName() const { return _atlasName; }
    // Null when parsing failed.
    const std::set<uint32_t>* getCharacterSet() const { return _characterSet.get(); }

    static uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFF); }

private:
    BMFontConfiguration() = default;

    std::unique_ptr<std::set<uint32_t>> parseConfigFile(const std::string& fntFilePath);
    std::unique_ptr<std::set<uint32_t>> parseTextConfigFile(
        const std::string& contents, const std::string& fntFilePath);
    std::unique_ptr<std::set<uint32_t>> parseBinaryConfigFile(
        const unsigned char* data, size_t size, const std::string& fntFilePath);

    std::vector<BMFontDef> _fontDefDictionary;
    int32_t _commonHeight = 0;
    BMFontPadding _padding;
    std::string _atlasName;
    std::unordered_map<uint32_t, int32_t> _kerningDictionary;
    std::unique_ptr<std::set<uint32_t>> _characterSet;
};

} // namespace engine
