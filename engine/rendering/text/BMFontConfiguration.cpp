/*
 * Builds a bitmap-font description from a .fnt resource. parseConfigFile reads the bytes and picks
 * the binary parser when they begin with "BMF", the text parser otherwise. Both parsers write
 * glyphs, kerning, line height, padding and page path straight into the object and collect glyph
 * IDs in a set. initWithFNTfile keeps that set, and a non-null set is what marks success. FntLine
 * pulls key=value fields from one text line; the little-endian readers decode the binary records.
 */
#include "engine/rendering/text/BMFontConfiguration.h"

#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// Reads "key=value" fields of one text line. A missing or unreadable key
// leaves the default in place and logs the file, line and key.
class FntLine {
public:
    // Holds a view into the file text and a reference to the path, so a line must not outlive
    // either; lines are built only inside the parse loop.
    FntLine(std::string_view text, const std::string& path, int number)
        : _text(text)
        , _path(path)
        , _number(number)
    {
    }

    // The value text after the key, up to the next space or the line end.
    bool value(const char* key, std::string& out) const
    {
        // A match counts only at the line start or after a space or tab; otherwise the search
        // resumes past it, so a key is not found as the tail of a longer key.
        const size_t keyLength = std::strlen(key);
        size_t at = 0;
        while ((at = _text.find(key, at)) != std::string_view::npos) {
            if (at == 0 || _text[at - 1] == ' ' || _text[at - 1] == '\t') {
                break;
            }
            at += keyLength;
        }
        if (at == std::string_view::npos) {
            logMessage(
                "BMFontConfiguration: '%s' line %d has no '%s' key; using 0", _path.c_str(), _number, key);
            return false;
        }
        const size_t start = at + keyLength;
        // Stopping at '\r' keeps the carriage return of CRLF files out of the value.
        size_t end = _text.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) {
            end = _text.size();
        }
        out.assign(_text.substr(start, end - start));
        return true;
    }

    // Reads the key's value with a one-conversion scanf format.
    template <class T> void read(const char* key, const char* format, T* target) const
    {
        std::string text;
        if (!value(key, text)) {
            return;
        }
        T parsed {};
        // Exactly one conversion must succeed; on failure *target keeps what it already held.
        if (std::sscanf(text.c_str(), format, &parsed) != 1) {
            logMessage("BMFontConfiguration: '%s' line %d: '%s%s' is not a number; using 0", _path.c_str(),
                _number, key, text.c_str());
            return;
        }
        *target = parsed;
    }

    bool beginsWith(const char* prefix) const { return _text.substr(0, std::strlen(prefix)) == prefix; }
    std::string_view text() const { return _text; }
    int number() const { return _number; }

private:
    std::string_view _text;
    const std::string& _path;
    int _number;
};

uint16_t readU16(const unsigned char* p)
{
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t readS16(const unsigned char* p)
{
    // The same 16 bits read as signed, so 0xFF 0xFF gives -1.
    return static_cast<int16_t>(readU16(p));
}

uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
        | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFilePath)
{
    auto* configuration = new BMFontConfiguration();
    // A failed parse drops the new object, so callers never see a half-filled configuration.
    if (!configuration->initWithFNTfile(fntFilePath)) {
        configuration->release();
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

bool BMFontConfiguration::initWithFNTfile(const std::string& fntFilePath)
{
    // The parsers append to both containers, so they are emptied first.
    _fontDefDictionary.clear();
    _kerningDictionary.clear();
    _characterSet = parseConfigFile(fntFilePath);
    return _characterSet != nullptr;
}

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseConfigFile(const std::string& fntFilePath)
{
    FileUtils* files = FileUtils::getInstance();
    const Data data = readResourceData(files->fullPathForFilename(fntFilePath));
    if (data.isNull()) {
        logMessage("BMFontConfiguration: cannot read '%s'", fntFilePath.c_str());
        return nullptr;
    }
    const unsigned char* bytes = data.getBytes();
    const auto size = static_cast<size_t>(data.getSize());
    // A file of at least three bytes starting with "BMF" is read as binary; everything else,
    // shorter files included, goes to the text parser.
    if (size >= 3 && std::memcmp(bytes, "BMF", 3) == 0) {
        return parseBinaryConfigFile(bytes, size, fntFilePath);
    }
    return parseTextConfigFile(std::string(reinterpret_cast<const char*>(bytes), size), fntFilePath);
}

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseTextConfigFile(
    const std::string& contents, const std::string& fntFilePath)
{
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    std::string_view rest(contents);
    int lineNumber = 0;
    while (!rest.empty()) {
        // Lines split on '\n'. A last line without a newline is still parsed, and a trailing
        // newline adds no empty line. Lines are numbered from 1 for the log.
        const size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const FntLine line(text, fntFilePath, ++lineNumber);

        if (line.beginsWith("info face")) {
            std::string value;
            if (line.value("padding=", value)) {
                BMFontPadding padding;
                // Values come in file order top, right, bottom, left; on a partial match the
                // unread members stay 0 and the padding is still stored.
                if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &padding.top, &padding.right, &padding.bottom,
                        &padding.left)
                    != 4) {
                    logMessage("BMFontConfiguration: '%s' line %d: padding '%s' needs four numbers; missing "
                               "ones are 0",
                        fntFilePath.c_str(), line.number(), value.c_str());
                }
                _padding = padding;
            }
        } else if (line.beginsWith("common lineHeight")) {
            line.read("lineHeight=", "%d", &_commonHeight);
        } else if (line.beginsWith("page id")) {
            // The name is the text between the first two double quotes, resolved relative to the
            // .fnt file; a later page line replaces an earlier one.
            const size_t open = text.find('"');
            const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
            if (close == std::string_view::npos) {
                logMessage("BMFontConfiguration: '%s' line %d: page line has no quoted file name",
                    fntFilePath.c_str(), line.number());
                continue;
            }
            const std::string file(text.substr(open + 1, close - open - 1));
            _atlasName = FileUtils::getInstance()->fullPathFromRelativeFile(file, fntFilePath);
        } else if (line.beginsWith("chars c")) {
            continue;
        } else if (line.beginsWith("char")) {
            // A missing or unreadable field keeps the BMFontDef default, and the glyph is appended
            // anyway; a repeated ID adds a second entry.
            BMFontDef def;
            line.read("id=", "%u", &def.charID);
            line.read("x=", "%f", &def.rect.origin.x);
            line.read("y=", "%f", &def.rect.origin.y);
            line.read("width=", "%f", &def.rect.size.width);
            line.read("height=", "%f", &def.rect.size.height);
            line.read("xoffset=", "%hd", &def.xOffset);
            line.read("yoffset=", "%hd", &def.yOffset);
            line.read("xadvance=", "%hd", &def.xAdvance);
            _fontDefDictionary.push_back(def);
            characterSet->insert(def.charID);
        } else if (line.beginsWith("kerning first")) {
            int first = 0;
            int second = 0;
            int amount = 0;
            line.read("first=", "%d", &first);
            line.read("second=", "%d", &second);
            line.read("amount=", "%d", &amount);
            // emplace keeps the first amount when a key repeats.
            _kerningDictionary.emplace(
                kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second)), amount);
        }
    }
    return characterSet;
}

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseBinaryConfigFile(
    const unsigned char* data, size_t size, const std::string& fntFilePath)
{
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    // Starts past the three magic bytes and the unread byte after them. Each block is a type byte,
    // a 32-bit little-endian size, then that many bytes.
    size_t offset = 4;
    while (offset + 5 <= size) {
        const unsigned char type = data[offset];
        const uint32_t blockSize = readU32(data + offset + 1);
        offset += 5;
        // Checked against the bytes that remain rather than by adding to offset, so a huge claimed
        // size cannot wrap; that block and all after it are dropped.
        if (blockSize > size - offset) {
            logMessage("BMFontConfiguration: '%s': block of type %u claims %u bytes, %zu remain; stopping",
                fntFilePath.c_str(), static_cast<unsigned>(type), blockSize, size - offset);
            break;
        }
        const unsigned char* block = data + offset;
        switch (type) {
        case 1:
            // Padding is block bytes 7 to 10, one unsigned byte each; a shorter block leaves it
            // untouched.
            if (blockSize >= 11) {
                _padding.top = block[7];
                _padding.right = block[8];
                _padding.bottom = block[9];
                _padding.left = block[10];
            }
            break;
        case 2:
            if (blockSize >= 2) {
                _commonHeight = readU16(block);
            }
            break;
        case 3: {
            // The name ends at the first zero byte, or at the block end when there is none.
            const void* zero = std::memchr(block, 0, blockSize);
            const size_t length
                = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - block) : blockSize;
            const std::string file(reinterpret_cast<const char*>(block), length);
            _atlasName = FileUtils::getInstance()->fullPathFromRelativeFile(file, fntFilePath);
            break;
        }
        case 4:
            // Records are 20 bytes: ID, x, y, width, height, x offset, y offset and advance, with
            // bytes 18 and 19 unread. A 45-byte block gives 2 glyphs and ignores its last 5 bytes.
            for (uint32_t record = 0; record < blockSize / 20; ++record) {
                const unsigned char* p = block + record * 20;
                BMFontDef def;
                def.charID = readU32(p);
                def.rect = Rect(readU16(p + 4), readU16(p + 6), readU16(p + 8), readU16(p + 10));
                def.xOffset = readS16(p + 12);
                def.yOffset = readS16(p + 14);
                def.xAdvance = readS16(p + 16);
                _fontDefDictionary.push_back(def);
                characterSet->insert(def.charID);
            }
            break;
        case 5:
            // Records are 10 bytes: the first and second IDs (32 bits each), then a signed 16-bit
            // amount.
            for (uint32_t record = 0; record < blockSize / 10; ++record) {
                const unsigned char* p = block + record * 10;
                _kerningDictionary.emplace(kerningKey(readU32(p), readU32(p + 4)), readS16(p + 8));
            }
            break;
        default:
            break;
        }
        offset += blockSize;
    }
    return characterSet;
}

} // namespace engine
