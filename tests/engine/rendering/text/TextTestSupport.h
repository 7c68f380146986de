#pragma once

#include "tests/support/TempDir.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tvtest {

// Writes an RGBA PNG (rows from the top) with libpng; true on success.
inline bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// The test bitmap font: line height 20; 'A', 'V', 'B' and the CJK units
// U+65E5 and U+672C are solid 8 x 16 cells with advance 10, the space
// advances 6; 'A' then 'V' kerns by -2.
inline const char* testFntText()
{
    return "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
           "padding=1,2,3,4 spacing=1,1\n"
           "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1 packed=0\n"
           "page id=0 file=\"test_0.png\"\n"
           "chars count=6\n"
           "char id=65   x=0     y=0     width=8     height=16    xoffset=0     yoffset=2    xadvance=10    "
           "page=0  chnl=15\n"
           "char id=86   x=8     y=0     width=8     height=16    xoffset=1     yoffset=2    xadvance=10    "
           "page=0  chnl=15\n"
           "char id=66   x=16    y=0     width=8     height=16    xoffset=0     yoffset=2    xadvance=10    "
           "page=0  chnl=15\n"
           "char id=32   x=24    y=0     width=0     height=0     xoffset=0     yoffset=0    xadvance=6     "
           "page=0  chnl=15\n"
           "char id=26085 x=24    y=0     width=8     height=16    xoffset=0     yoffset=2    xadvance=10    "
           "page=0  chnl=15\n"
           "char id=26412 x=0     y=0     width=8     height=16    xoffset=0     yoffset=2    xadvance=10    "
           "page=0  chnl=15\n"
           "kernings count=1\n"
           "kerning first=65  second=86  amount=-2\n";
}

// A 32 x 16 white page: every glyph cell is solid.
inline void writeTestPage(const std::string& path)
{
    writePng(path, std::vector<unsigned char>(32 * 16 * 4, 255), 32, 16);
}

// Writes the test font (text form) and its page into the folder; returns the
// .fnt path.
inline std::string writeTestFont(const TempDir& dir, const std::string& name = "fonts/test.fnt")
{
    const std::string path = dir.write(name, testFntText());
    writeTestPage(path.substr(0, path.find_last_of('/') + 1) + "test_0.png");
    return path;
}

// Builds the binary form of a font: "BMF", version 3, then typed blocks.
class BinaryFnt {
public:
    BinaryFnt() { _bytes = { 'B', 'M', 'F', 3 }; }

    BinaryFnt& block(uint8_t type, const std::vector<uint8_t>& data)
    {
        _bytes.push_back(type);
        put32(_bytes, static_cast<uint32_t>(data.size()));
        _bytes.insert(_bytes.end(), data.begin(), data.end());
        return *this;
    }

    static void put16(std::vector<uint8_t>& to, uint32_t value)
    {
        to.push_back(static_cast<uint8_t>(value));
        to.push_back(static_cast<uint8_t>(value >> 8));
    }
    static void put32(std::vector<uint8_t>& to, uint32_t value)
    {
        put16(to, value & 0xFFFF);
        put16(to, value >> 16);
    }

    std::string str() const { return std::string(_bytes.begin(), _bytes.end()); }

private:
    std::vector<uint8_t> _bytes;
};

// One 20-byte char record.
inline std::vector<uint8_t> charRecord(
    uint32_t id, int x, int y, int width, int height, int xOffset, int yOffset, int xAdvance)
{
    std::vector<uint8_t> record;
    BinaryFnt::put32(record, id);
    for (int value : { x, y, width, height, xOffset, yOffset, xAdvance }) {
        BinaryFnt::put16(record, static_cast<uint32_t>(value) & 0xFFFF);
    }
    record.push_back(0);
    record.push_back(15);
    return record;
}

// The test font in binary form, page "test_0.png".
inline std::string testFntBinary()
{
    std::vector<uint8_t> info(14, 0);
    info[7] = 1;
    info[8] = 2;
    info[9] = 3;
    info[10] = 4;
    std::vector<uint8_t> common;
    for (uint32_t value : { 20u, 16u, 32u, 16u, 1u }) {
        BinaryFnt::put16(common, value);
    }
    common.push_back(0);
    const std::string page = "test_0.png";
    std::vector<uint8_t> pages(page.begin(), page.end());
    pages.push_back(0);
    std::vector<uint8_t> chars;
    for (const auto& record : { charRecord(65, 0, 0, 8, 16, 0, 2, 10), charRecord(86, 8, 0, 8, 16, 1, 2, 10),
             charRecord(66, 16, 0, 8, 16, 0, 2, 10), charRecord(32, 24, 0, 0, 0, 0, 0, 6) }) {
        chars.insert(chars.end(), record.begin(), record.end());
    }
    std::vector<uint8_t> kerning;
    BinaryFnt::put32(kerning, 65);
    BinaryFnt::put32(kerning, 86);
    BinaryFnt::put16(kerning, static_cast<uint32_t>(-2) & 0xFFFF);
    return BinaryFnt()
        .block(1, info)
        .block(2, common)
        .block(3, pages)
        .block(4, chars)
        .block(5, kerning)
        .str();
}

} // namespace tvtest
