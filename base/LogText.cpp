#include "base/LogText.h"

#include <algorithm>
#include <cstdio>

namespace base {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// The length of the valid UTF-8 sequence of two or more bytes at the start of
// `text`, 0 when there is none (overlong forms, surrogates and code points
// beyond U+10FFFF are not valid). C1 controls count as invalid here.
std::size_t printableSequenceLength(std::string_view text)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        // U+0080 to U+009F are the C1 controls.
        low = lead == 0xc2 ? 0xa0 : 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i))) {
            return 0;
        }
    }
    return length;
}

} // namespace

namespace {

// Appends the escaped text to `escaped`; it allocates only when the string's
// capacity runs out.
void appendEscapedForLog(std::string& escaped, std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    escaped.reserve(escaped.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            escaped.push_back(c);
        } else if (const std::size_t length = byte >= 0x80 ? printableSequenceLength(text.substr(i)) : 0) {
            escaped.append(text.substr(i, length));
            i += length;
            continue;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += "\\x";
            escaped.push_back(kDigits[byte >> 4]);
            escaped.push_back(kDigits[byte & 0xf]);
        }
        ++i;
    }
}

} // namespace

std::string escapedForLog(std::string_view text)
{
    std::string escaped;
    appendEscapedForLog(escaped, text);
    return escaped;
}

bool formatLogLine(std::string* line, const char* format, va_list args)
{
    line->clear();
    // On the stack, so a line costs no allocation once *line has room for it.
    char text[kMaxLogTextBytes + 1];
    const int written = std::vsnprintf(text, sizeof text, format, args);
    if (written < 0) {
        return false;
    }
    std::size_t length = std::min(static_cast<std::size_t>(written), kMaxLogTextBytes);
    if (length > 0 && text[length - 1] == '\n') {
        --length;
    }
    appendEscapedForLog(*line, std::string_view(text, length));
    return true;
}

std::string& logLineBuffer()
{
    thread_local std::string line = [] {
        std::string buffer;
        buffer.reserve(1024);
        return buffer;
    }();
    return line;
}

void logLine(const char* format, ...)
{
    std::string& line = logLineBuffer();
    va_list args;
    va_start(args, format);
    const bool formatted = formatLogLine(&line, format, args);
    va_end(args);
    if (!formatted) {
        return;
    }
    line.push_back('\n');
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace base
