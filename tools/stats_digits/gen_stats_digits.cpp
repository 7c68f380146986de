// Renders the director's statistics digits into a PNG and writes it out as a C++ source that defines
// engine::statsDigitsImageData() and engine::statsDigitsImageLength().
//
//   gen_stats_digits <font.ttf> <output.cpp>
//
// The image is 999 x 54 RGBA: white glyphs of the characters '.' to '~', 20 px, one per 12 x 32 cell
// in a row along the top edge from the left; the rest stays transparent. The PNG is padded with a
// zero-filled private "tvPd" chunk before IEND to exactly kPngLength bytes, the length the engine
// expects. The same font and libraries give the same bytes on every run. Exit status 1 on any failure,
// with the cause on stderr; a partly written output is removed.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kImageWidth = 999;
constexpr int kImageHeight = 54;
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 32;
constexpr int kPixelSize = 20;
constexpr unsigned char kFirstChar = '.';
constexpr unsigned char kLastChar = '~';
constexpr std::size_t kPngLength = 29330;
// Length, type and CRC of a PNG chunk.
constexpr std::size_t kChunkOverhead = 12;

static_assert((kLastChar - kFirstChar + 1) * kCellWidth <= kImageWidth, "the cells fit the image");
static_assert(kCellHeight <= kImageHeight, "the cells fit the image");

void fail(const std::string& message)
{
    std::fprintf(stderr, "gen_stats_digits: %s\n", message.c_str());
}

// Straight-alpha RGBA, row after row; transparent black until a glyph is drawn.
struct Canvas {
    std::vector<unsigned char> rgba = std::vector<unsigned char>(std::size_t(kImageWidth) * kImageHeight * 4);

    // A white pixel of the given coverage.
    void put(int x, int y, unsigned char coverage)
    {
        unsigned char* pixel = &rgba[(std::size_t(y) * kImageWidth + x) * 4];
        pixel[0] = pixel[1] = pixel[2] = 255;
        pixel[3] = coverage;
    }
};

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

bool renderGlyphs(const std::string& fontPath, Canvas& canvas)
{
    FreeTypeFace ft;
    if (FT_Error error = FT_Init_FreeType(&ft.library)) {
        fail("cannot start FreeType (error " + std::to_string(error) + ")");
        return false;
    }
    if (FT_Error error = FT_New_Face(ft.library, fontPath.c_str(), 0, &ft.face)) {
        fail("cannot open font '" + fontPath + "' (FreeType error " + std::to_string(error) + ")");
        return false;
    }
    if (FT_Error error = FT_Set_Pixel_Sizes(ft.face, 0, kPixelSize)) {
        fail("font '" + fontPath + "' has no " + std::to_string(kPixelSize) + " px size (FreeType error "
            + std::to_string(error) + ")");
        return false;
    }

    // The labels show numbers: the ink of '0' sits in the middle of the cell, an odd spare row above it.
    if (FT_Error error = FT_Load_Char(ft.face, '0', FT_LOAD_RENDER)) {
        fail("cannot render '0' (FreeType error " + std::to_string(error) + ")");
        return false;
    }
    const int digitHeight = int(ft.face->glyph->bitmap.rows);
    const int baseline = std::max(0, (kCellHeight - digitHeight + 1) / 2) + ft.face->glyph->bitmap_top;

    for (int code = kFirstChar; code <= kLastChar; ++code) {
        if (FT_Error error = FT_Load_Char(ft.face, FT_ULong(code), FT_LOAD_RENDER)) {
            fail("cannot render '" + std::string(1, char(code)) + "' (FreeType error " + std::to_string(error)
                + ")");
            return false;
        }
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256
            || bitmap.pitch < int(bitmap.width)) {
            fail("glyph '" + std::string(1, char(code)) + "' did not render as top-down 8-bit grey");
            return false;
        }
        const int cellLeft = (code - kFirstChar) * kCellWidth;
        // Ink that would spill out of the cell is cut off, so neighbours never overlap.
        for (int row = 0; row < int(bitmap.rows); ++row) {
            const int y = baseline - slot->bitmap_top + row;
            if (y < 0 || y >= kCellHeight)
                continue;
            const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            for (int column = 0; column < int(bitmap.width); ++column) {
                const int x = slot->bitmap_left + column;
                if (x < 0 || x >= kCellWidth)
                    continue;
                canvas.put(cellLeft + x, y, source[column]);
            }
        }
    }
    return true;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp)
{
}

void reportPngError(png_structp png, png_const_charp message)
{
    fail(std::string("libpng: ") + message);
    png_longjmp(png, 1);
}

void reportPngWarning(png_structp, png_const_charp message)
{
    std::fprintf(stderr, "gen_stats_digits: libpng warning: %s\n", message);
}

// Every object with a destructor lives in the caller: libpng reports errors by longjmp.
bool encodePng(Canvas& canvas, std::vector<png_bytep>& rows, std::vector<unsigned char>& padding,
    std::vector<unsigned char>& out)
{
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportPngError, reportPngWarning);
    if (!png) {
        fail("cannot create the libpng writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fail("cannot create the libpng header");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }

    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, kImageWidth, kImageHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kImageHeight; ++y)
        rows[std::size_t(y)] = canvas.rgba.data() + std::size_t(y) * kImageWidth * 4;
    // All image data is out once the last row is written, so the padding can be sized here.
    png_write_image(png, rows.data());

    const std::size_t used = out.size() + kChunkOverhead + kChunkOverhead;
    if (used > kPngLength) {
        fail("the compressed image takes " + std::to_string(used)
            + " bytes with its padding chunk, more than " + std::to_string(kPngLength));
        png_destroy_write_struct(&png, &info);
        return false;
    }
    padding.assign(kPngLength - used, 0);
    static const png_byte paddingType[5] = { 't', 'v', 'P', 'd', '\0' };
    png_write_chunk(png, paddingType, padding.data(), padding.size());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);

    if (out.size() != kPngLength) {
        fail("the PNG came out at " + std::to_string(out.size()) + " bytes, not "
            + std::to_string(kPngLength));
        return false;
    }
    return true;
}

std::string cppSource(const std::vector<unsigned char>& png, const std::string& fontName)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(png.size() * 6 + 2048);
    text += "// Generated by tools/stats_digits/gen_stats_digits from " + fontName + ". Do not edit.\n";
    text += "#include \"engine/rendering/StatsDigitsImage.h\"\n\n";
    text += "namespace engine {\n\nnamespace {\n\n";
    text += "// " + std::to_string(kImageWidth) + " x " + std::to_string(kImageHeight)
        + " RGBA PNG: white glyphs of the characters '.' to '~' in " + std::to_string(kCellWidth) + " x "
        + std::to_string(kCellHeight)
        + " cells,\n// then a zero-filled \"tvPd\" chunk that brings the file to its "
          "fixed length.\n";
    text += "// clang-format off\nconst unsigned char kStatsDigitsPng[] = {";
    for (std::size_t i = 0; i < png.size(); ++i) {
        text += i % 20 == 0 ? "\n    " : " ";
        text += "0x";
        text += hex[png[i] >> 4];
        text += hex[png[i] & 15];
        text += ',';
    }
    text += "\n};\n// clang-format on\n\n";
    text += "static_assert(sizeof(kStatsDigitsPng) == " + std::to_string(kPngLength)
        + ", \"the digits image has a fixed length\");\n\n";
    text += "} // namespace\n\n";
    text += "const unsigned char* statsDigitsImageData()\n{\n    return kStatsDigitsPng;\n}\n\n";
    text += "int statsDigitsImageLength()\n{\n    return static_cast<int>(sizeof(kStatsDigitsPng));\n}\n\n";
    text += "} // namespace engine\n";
    return text;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        fail("cannot create the folder of '" + path.string() + "': " + error.message());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(text.data(), std::streamsize(text.size()));
    file.close();
    if (!file) {
        fail("cannot write '" + path.string() + "'");
        std::filesystem::remove(path, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fail("usage: gen_stats_digits <font.ttf> <output.cpp>");
        return 1;
    }
    const std::filesystem::path fontPath = argv[1];
    std::error_code error;
    if (!std::filesystem::is_regular_file(fontPath, error)) {
        fail("font not found: '" + fontPath.string()
            + "'. Install DejaVu Sans Mono Bold (Debian package fonts-dejavu-core; scripts/setup.sh does).");
        return 1;
    }

    Canvas canvas;
    if (!renderGlyphs(fontPath.string(), canvas))
        return 1;

    std::vector<png_bytep> rows(kImageHeight);
    std::vector<unsigned char> padding;
    std::vector<unsigned char> png;
    png.reserve(kPngLength);
    if (!encodePng(canvas, rows, padding, png))
        return 1;

    return writeFile(argv[2], cppSource(png, fontPath.filename().string())) ? 0 : 1;
}
