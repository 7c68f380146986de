#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/foundation/Ref.h"

namespace engine {

class DataVisitor;

// A reference-counted UTF-8 string object.
class __String : public Ref, public Clonable {
public:
    // A new autoreleased object holding a copy of the text.
    static __String* create(const std::string& text);
    // A new autoreleased object holding the printf-style formatted text (at
    // most 102,399 bytes of it); its text is empty when formatting fails.
    static __String* createWithFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    explicit __String(std::string text = std::string());
    ~__String() override = default;

    // Replaces the text with the formatted output, cut to 102,399 bytes.
    // False (text unchanged) when formatting fails.
    bool initWithFormatAndValist(const char* format, va_list args);

    // Valid while this object lives and its text is unchanged.
    const char* getCString() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }

    // True when the other object is a __String with the same text.
    virtual bool isEqual(const Ref* other) const;
    // Hands this object to the visitor's string case.
    virtual void acceptVisitor(DataVisitor& visitor) const;

    // A new autoreleased __String with the same text.
    __String* clone() const override;
    virtual __String* copy() const;

    std::string _string;
};

namespace StringUtils {

// Longest formatted output kept by format() and __String, in bytes.
constexpr std::size_t kMaxFormatLength = 102399;

// printf-style formatting; output beyond kMaxFormatLength bytes is cut. The
// empty string when the format is null or the formatting fails.
std::string format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Strict UTF-8 to UTF-16. Empty input gives empty output and true. On success
// the output holds the text up to the first zero unit; on failure it is left
// untouched and the result is false.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& out);

// Strict UTF-8 to UTF-32, with the same legality rules as UTF8ToUTF16 (overlong
// forms, encoded surrogates and values above U+10FFFF are refused). On success
// the output is replaced by the whole text, zero units included; on failure it
// is left untouched and the result is false.
bool UTF8ToUTF32(const std::string& utf8, std::u32string& out);

// True when the whole text is well-formed UTF-8 in the strict sense above; the
// empty text is.
bool isLegalUTF8String(const std::string& utf8);

// Strict UTF-16 to UTF-8. A leading 0xFFFE means byte-swapped input; a leading
// 0xFEFF (after any swap) is skipped. On failure the output is emptied.
bool UTF16ToUTF8(const std::u16string& utf16, std::string& out);

// 9-13, 32, 0x85, 0xA0, 0x1680, 0x2000-0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000.
bool isUnicodeSpace(char16_t ch);
// CJK ideographs, kana, hangul and compatibility ranges used for line breaking.
bool isCJKUnicode(char16_t ch);

// Removes the trailing run of Unicode spaces (every unit when all are spaces).
void trimUTF16Vector(std::vector<char16_t>& str);

// Index of the last unit that differs from c; -1 when there is none.
int getIndexOfLastNotChar16(const std::vector<char16_t>& str, char16_t c);

} // namespace StringUtils

} // namespace engine
