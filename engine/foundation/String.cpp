/*
 * Formats printf-style text into std::string and __String objects, and converts between strict
 * UTF-8, UTF-16 and UTF-32. formatValist is the one formatting path: createWithFormat,
 * initWithFormatAndValist and StringUtils::format all reach it, so the length cut and the
 * null-format rule hold for each. The UTF-8 readers share decodeUTF8, which checks each sequence
 * with trailingBytesForUTF8 and isLegalUTF8 before building its value and passing it to a
 * callback. UTF8ToUTF16, UTF8ToUTF32 and isLegalUTF8String differ only in that callback, and the
 * UTF-16 reader pairs surrogates before encoding with appendUTF8.
 */
#include "engine/foundation/String.h"

#include "engine/foundation/DataVisitor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace engine {

namespace {

// Formats into out, cut to StringUtils::kMaxFormatLength bytes; the list is
// consumed. False (out untouched) for a null format or a formatting error.
bool formatValist(const char* format, va_list args, std::string& out)
{
    if (format == nullptr) {
        return false;
    }
    // Most texts fit on the stack; only longer ones are formatted a second time.
    char small[512];
    // vsnprintf consumes the list, so a copy is taken first for the second pass a long text needs;
    // every return path below ends it with va_end.
    va_list again;
    va_copy(again, args);
    // The result is the full length the text needs, without the terminator, even when small was
    // too short for it; a negative value means a formatting error.
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    if (length < 0) {
        va_end(again);
        return false;
    }
    // Example: a 200,000-byte text keeps 102,399 bytes, while a 300-byte text keeps all 300.
    const std::size_t kept = std::min(static_cast<std::size_t>(length), StringUtils::kMaxFormatLength);
    // A length below 512 means small already holds the whole text and its terminator, and kept
    // equals length because 512 is far below the cap.
    if (static_cast<std::size_t>(length) < sizeof(small)) {
        va_end(again);
        out.assign(small, kept);
        return true;
    }
    // Room for the kept bytes plus the terminator that vsnprintf always writes, so the second call
    // stops after kept bytes; this is where the cut happens.
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(kept + 1)), &std::free);
    if (!buffer) {
        va_end(again);
        return false;
    }
    std::vsnprintf(buffer.get(), kept + 1, format, again);
    va_end(again);
    out.assign(buffer.get(), kept);
    return true;
}

} // namespace

__String::__String(std::string text)
    : _string(std::move(text))
{
}

__String* __String::create(const std::string& text)
{
    auto* object = new __String(text);
    object->autorelease();
    return object;
}

__String* __String::createWithFormat(const char* format, ...)
{
    // The object exists and is autoreleased before formatting, so a failed format still returns
    // it, holding the empty text it was created with.
    __String* object = create(std::string());
    va_list args;
    va_start(args, format);
    object->initWithFormatAndValist(format, args);
    va_end(args);
    return object;
}

bool __String::initWithFormatAndValist(const char* format, va_list args)
{
    std::string text;
    // Formatting into a local first keeps _string unchanged when formatting fails.
    if (!formatValist(format, args, text)) {
        return false;
    }
    _string = std::move(text);
    return true;
}

bool __String::isEqual(const Ref* other) const
{
    // dynamic_cast gives null both for a null other and for a Ref that is not a __String, and
    // either compares unequal.
    const auto* string = dynamic_cast<const __String*>(other);
    return string != nullptr && string->_string == _string;
}

void __String::acceptVisitor(DataVisitor& visitor) const
{
    visitor.visit(this);
}

__String* __String::clone() const
{
    return create(_string);
}

__String* __String::copy() const
{
    return create(_string);
}

namespace StringUtils {

std::string format(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    formatValist(format, args, text);
    va_end(args);
    return text;
}

namespace {

enum class ConversionResult { ok, sourceExhausted, sourceIllegal };

// Number of bytes after the first one that a UTF-8 sequence announces.
int trailingBytesForUTF8(unsigned char b0)
{
    // Continuation bytes 0x80-0xBF also give 0 here; isLegalUTF8 then refuses them, because a
    // one-byte sequence must be below 0x80.
    if (b0 < 0xC0) {
        return 0;
    }
    if (b0 < 0xE0) {
        return 1;
    }
    if (b0 < 0xF0) {
        return 2;
    }
    if (b0 < 0xF8) {
        return 3;
    }
    if (b0 < 0xFC) {
        return 4;
    }
    return 5;
}

// Legality of one sequence of n bytes in the strict sense of the Unicode Standard.
bool isLegalUTF8(const unsigned char* source, int n)
{
    // Leads from 0xF8 up announce 4 or 5 trailing bytes; refusing them here also keeps
    // decodeUTF8's four-entry mask table in range.
    if (n > 4) {
        return false;
    }
    for (int i = 2; i < n; ++i) {
        if (source[i] < 0x80 || source[i] > 0xBF) {
            return false;
        }
    }
    const unsigned char b0 = source[0];
    if (n >= 2) {
        const unsigned char b1 = source[1];
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // The narrowed second-byte ranges refuse overlong forms (after 0xE0, 0xF0), encoded
        // surrogates (after 0xED) and values above U+10FFFF (after 0xF4). Example: ED A0 80 would
        // decode to 0xD800 and fails because 0xA0 > 0x9F.
        switch (b0) {
        case 0xE0: low = 0xA0; break;
        case 0xED: high = 0x9F; break;
        case 0xF0: low = 0x90; break;
        case 0xF4: high = 0x8F; break;
        default: break;
        }
        if (b1 < low || b1 > high) {
            return false;
        }
    }
    // Leads 0x80-0xC1 are continuation bytes or start overlong two-byte forms, such as C0 80 for
    // zero; leads above 0xF4 start values past U+10FFFF.
    return !(b0 >= 0x80 && b0 < 0xC2) && b0 <= 0xF4;
}

// Decodes strict UTF-8 one scalar value at a time, handing each to emit.
template <typename Emit>
ConversionResult decodeUTF8(const std::string& utf8, Emit&& emit)
{
    const auto* source = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = source + utf8.size();
    while (source < end) {
        const int trailing = trailingBytesForUTF8(*source);
        // Fewer bytes remain than the sequence needs. Example: E2 82 as the last two bytes gives
        // trailing 2 with only 2 bytes left counting the lead.
        if (trailing >= end - source) {
            return ConversionResult::sourceExhausted;
        }
        const int n = trailing + 1;
        if (!isLegalUTF8(source, n)) {
            return ConversionResult::sourceIllegal;
        }
        // The mask keeps the lead byte's payload bits, and each following byte adds 6 more.
        // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        static constexpr unsigned char kFirstByteMask[] = {0x7F, 0x1F, 0x0F, 0x07};
        char32_t value = source[0] & kFirstByteMask[trailing];
        for (int i = 1; i < n; ++i) {
            value = (value << 6) | (source[i] & 0x3F);
        }
        source += n;
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            return ConversionResult::sourceIllegal;
        }
        // Values reach emit in input order, so those before a bad sequence have already been
        // emitted when the error returns.
        emit(value);
    }
    return ConversionResult::ok;
}

ConversionResult convertUTF8toUTF16(const std::string& utf8, std::u16string& out)
{
    out.reserve(utf8.size());
    return decodeUTF8(utf8, [&out](char32_t value) {
        // Values above U+FFFF become a surrogate pair built from the 20 bits left after
        // subtracting 0x10000. Example: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
        if (value > 0xFFFF) {
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    });
}

void appendUTF8(char32_t value, std::string& out)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

ConversionResult convertUTF16toUTF8(const char16_t* source, const char16_t* end, std::string& out)
{
    out.reserve(static_cast<std::size_t>(end - source) * 3);
    while (source < end) {
        char32_t value = *source++;
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (source == end) {
                return ConversionResult::sourceExhausted;
            }
            const char32_t low = *source;
            if (low < 0xDC00 || low > 0xDFFF) {
                return ConversionResult::sourceIllegal;
            }
            ++source;
            // Example: 0xD83D followed by 0xDE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            value = ((value - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
        } else if (value >= 0xDC00 && value <= 0xDFFF) {
            return ConversionResult::sourceIllegal;
        }
        appendUTF8(value, out);
    }
    return ConversionResult::ok;
}

} // namespace

bool UTF8ToUTF16(const std::string& utf8, std::u16string& out)
{
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    // Checked first, so that a legal text is converted into the output's own
    // buffer (a text that changes keeps its capacity) and an illegal one leaves it alone.
    if (decodeUTF8(utf8, [](char32_t) {}) != ConversionResult::ok) {
        return false;
    }
    out.clear();
    convertUTF8toUTF16(utf8, out);
    // A zero byte inside the input ends the text.
    const std::size_t zero = out.find(u'\0');
    if (zero != std::u16string::npos) {
        out.resize(zero);
    }
    return true;
}

bool UTF8ToUTF32(const std::string& utf8, std::u32string& out)
{
    // Decoding into a local keeps out untouched when an error comes partway through.
    std::u32string converted;
    converted.reserve(utf8.size());
    if (decodeUTF8(utf8, [&converted](char32_t value) { converted.push_back(value); }) != ConversionResult::ok) {
        return false;
    }
    out = std::move(converted);
    return true;
}

bool isLegalUTF8String(const std::string& utf8)
{
    return decodeUTF8(utf8, [](char32_t) {}) == ConversionResult::ok;
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& out)
{
    out.clear();
    if (utf16.empty()) {
        return true;
    }
    std::u16string swapped;
    const std::u16string* text = &utf16;
    // A leading 0xFFFE marks reversed byte order, so a copy is swapped and the caller's text stays
    // as it was. 0xFFFE itself becomes 0xFEFF and is then skipped as a mark.
    if (utf16[0] == 0xFFFE) {
        swapped = utf16;
        for (char16_t& unit : swapped) {
            unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
        }
        text = &swapped;
    }
    const char16_t* begin = text->data();
    const char16_t* end = begin + text->size();
    if (*begin == 0xFEFF) {
        ++begin;
    }
    if (convertUTF16toUTF8(begin, end, out) != ConversionResult::ok) {
        out.clear();
        return false;
    }
    return true;
}

bool isUnicodeSpace(char16_t ch)
{
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680
        || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F
        || ch == 0x3000;
}

bool isCJKUnicode(char16_t ch)
{
    return (ch >= 0x2E80 && ch <= 0x2FDF) || (ch >= 0x2FF0 && ch <= 0x30FF) || (ch >= 0x3100 && ch <= 0x31BF)
        || (ch >= 0x31C0 && ch <= 0x4DFF) || (ch >= 0x4E00 && ch <= 0x9FBF) || (ch >= 0xAC00 && ch <= 0xD7AF)
        || (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F);
}

void trimUTF16Vector(std::vector<char16_t>& str)
{
    auto keep = str.end();
    // Walks back from the end only, so leading and inner spaces stay. Example: {'a', ' ', 'b', '
    // ', 0x3000} keeps {'a', ' ', 'b'}.
    while (keep != str.begin() && isUnicodeSpace(*(keep - 1))) {
        --keep;
    }
    str.erase(keep, str.end());
}

int getIndexOfLastNotChar16(const std::vector<char16_t>& str, char16_t c)
{
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
        if (str[static_cast<std::size_t>(i)] != c) {
            return i;
        }
    }
    return -1;
}

} // namespace StringUtils

} // namespace engine
