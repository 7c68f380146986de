#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every control character (below 0x20, and 0x7f) written as an
// escape ("\n", "\r", "\t", else "\x" and two hexadecimal digits), so a file's
// own text quoted in a log line never breaks the line or drives a terminal.
std::string escapedForLog(std::string_view text);

} // namespace platform
