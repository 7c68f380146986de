/*
 * Copies printable bytes through and rewrites control bytes and DEL as escapes, so any text fits
 * on one log line; bytes of 0x80 and up pass unchanged.
 */
#include "platform/LogText.h"

namespace platform {

std::string escapedForLog(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped.push_back(c);
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += "\\x";
            // High nibble then low: byte 0x1b becomes "\x1b".
            escaped.push_back(kDigits[byte >> 4]);
            escaped.push_back(kDigits[byte & 0xf]);
        }
    }
    return escaped;
}

} // namespace platform
