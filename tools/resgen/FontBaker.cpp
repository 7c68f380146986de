/*
 * Bakes TrueType faces into one-page bitmap fonts. readFontList loads the character ranges and
 * font specs from JSON. bake renders every code of every range through GlyphFace, and fails after
 * reporting every missing code. It then packs the glyph boxes with ShelfPacker, writes each
 * glyph's coverage into the page, and builds the matching text .fnt lines. Last, it writes the PNG
 * and then the .fnt through the output folder.
 */
#include "tools/resgen/FontBaker.h"

#include "tools/resgen/GlyphFace.h"
#include "tools/resgen/ShelfPacker.h"

#include <json/json.h>

#include <cstdio>

namespace resgen {

namespace {

// The page side passed to the packer as its limit. Glyphs that need a larger page make the bake
// fail.
constexpr int kMaxPageSide = 1024;
// Added to each glyph's packed box so that neighbouring glyphs keep a gap, and written into the
// .fnt as its spacing.
constexpr int kSpacing = 1;

// Keeps each rendered glyph together with its character code, for the char lines.
struct BakedGlyph {
    char32_t code = 0;
    Glyph glyph;
};

} // namespace

bool readFontList(const std::filesystem::path& file, std::vector<FontSpec>& fonts,
    std::vector<std::pair<char32_t, char32_t>>& ranges)
{
    Json::Value root;
    if (!readJsonFile(file, root)) {
        return false;
    }
    const Json::Value& characters = root["characters"];
    const Json::Value& list = root["fonts"];
    if (!characters.isArray() || !list.isArray()) {
        reportError("'" + file.string() + "' needs the arrays \"characters\" and \"fonts\"");
        return false;
    }
    for (const Json::Value& range : characters) {
        // Each range must be two unsigned integers in order; a single character is written [c, c].
        if (!range.isArray() || range.size() != 2 || !range[0].isUInt() || !range[1].isUInt() || range[0].asUInt() > range[1].asUInt()) {
            reportError("'" + file.string() + "': a character range is [first, last] with first <= last");
            return false;
        }
        ranges.emplace_back(range[0].asUInt(), range[1].asUInt());
    }
    for (const Json::Value& entry : list) {
        // Each font must have a non-empty name and face and a positive size, or the check below
        // rejects it.
        FontSpec font { entry["name"].asString(), entry["face"].asString(), entry["size"].asInt() };
        if (font.name.empty() || font.face.empty() || font.size <= 0) {
            reportError("'" + file.string() + "': a font needs \"name\", \"face\" and a positive \"size\"");
            return false;
        }
        fonts.push_back(font);
    }
    return true;
}

bool FontBaker::bake(const FontSpec& font, const std::vector<std::pair<char32_t, char32_t>>& ranges) const
{
    GlyphFace face;
    if (!face.open(_fontFolder / font.face, font.size)) {
        return false;
    }
    std::vector<BakedGlyph> glyphs;
    bool complete = true;
    for (const auto& [first, last] : ranges) {
        for (char32_t code = first; code <= last; ++code) {
            BakedGlyph baked { code, {} };
            // A missing glyph is reported and the loop goes on, so one run names every missing
            // code before bake returns false.
            if (!face.render(code, baked.glyph)) {
                char codeText[16];
                // For example, code 233 prints as "U+00E9".
                std::snprintf(codeText, sizeof codeText, "U+%04X", static_cast<unsigned>(code));
                reportError("font '" + font.face + "' has no glyph for " + codeText);
                complete = false;
                continue;
            }
            glyphs.push_back(std::move(baked));
        }
    }
    if (!complete) {
        return false;
    }

    std::vector<PackItem> items;
    for (const BakedGlyph& baked : glyphs) {
        // items[i] belongs to glyphs[i]. The packer writes each item's x and y back, and the
        // drawing below reads them.
        items.push_back({ baked.glyph.width + kSpacing, baked.glyph.height + kSpacing, 0, 0 });
    }
    int pageWidth = 0;
    int pageHeight = 0;
    if (!ShelfPacker(kMaxPageSide).pack(items, pageWidth, pageHeight)) {
        reportError("font '" + font.name + "': the glyphs do not fit one page");
        return false;
    }
    Canvas page(pageWidth, pageHeight);
    // The ascender is written as the common base and also turns each glyph's top into its yoffset.
    const int base = face.ascender();
    const std::string pageName = font.name + ".png";
    std::string fnt = "info face=\"" + face.familyName() + "\" size=" + std::to_string(font.size)
        + " bold=" + (face.isBold() ? "1" : "0") + " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        + std::to_string(kSpacing) + "," + std::to_string(kSpacing) + "\n";
    fnt += "common lineHeight=" + std::to_string(face.lineHeight()) + " base=" + std::to_string(base) + " scaleW="
        + std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + pageName + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& glyph = glyphs[i].glyph;
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const std::uint8_t coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
                // Glyph coverage becomes the alpha of a white pixel. The page starts transparent,
                // so the gaps between glyphs stay clear.
                page.setPixel(items[i].x + column, items[i].y + row, { 255, 255, 255, coverage });
            }
        }
        // yoffset is base - glyph.top, so a glyph top of 10 under an ascender of 14 gives yoffset
        // 4.
        fnt += "char id=" + std::to_string(glyphs[i].code) + " x=" + std::to_string(items[i].x) + " y="
            + std::to_string(items[i].y) + " width=" + std::to_string(glyph.width) + " height=" + std::to_string(glyph.height)
            + " xoffset=" + std::to_string(glyph.left) + " yoffset=" + std::to_string(base - glyph.top)
            + " xadvance=" + std::to_string(glyph.advance) + " page=0 chnl=15\n";
    }
    // The PNG is written first, and && skips the .fnt when that write fails.
    return _output.writePng("fonts/" + pageName, page) && _output.writeText("fonts/" + font.name + ".fnt", fnt);
}

} // namespace resgen
