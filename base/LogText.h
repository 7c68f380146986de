#pragma once

#include <string>
#include <string_view>

namespace base {

// The text with every control character written as an escape, so a file's
// own text quoted in a log line never breaks the line or drives a terminal:
// line feed, carriage return and tab as "\n", "\r" and "\t", every other
// byte of a C0 control (below 0x20), DEL (0x7f), a C1 control (U+0080 to
// U+009F, and so the 8-bit CSI) or of anything that is not valid UTF-8 as
// "\x" and two hexadecimal digits, and a backslash as "\\", so an escaped
// line reads one way. Valid UTF-8 text otherwise stays as it is.
std::string escapedForLog(std::string_view text);

} // namespace base
