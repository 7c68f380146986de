#pragma once

#include "engine/rendering/text/Font.h"

#include <cstdint>
#include <string>

namespace engine {

// How a TrueType label renders its font: file, size in points, which glyphs
// to prepare, distance field or outline (an outline turns the distance field
// off).
struct TTFConfig {
    std::string fontFilePath;
    int32_t fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int32_t outlineSize = 0;
};

} // namespace engine
