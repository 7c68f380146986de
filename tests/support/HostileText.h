#pragma once

// File text that would drive a terminal or read two ways if a log line
// quoted it raw, with how the line shows it instead.

#include <string>

namespace tvtest {

struct HostileText {
    const char* what;
    std::string raw;
    std::string logged;
};

inline const HostileText kHostileTexts[] = {
    { "ESC opening a terminal title", "a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z" },
    { "U+009B, the 8-bit CSI", std::string("a\xc2\x9b") + "31mz", "a\\xc2\\x9b31mz" },
    { "a backslash", "a\\x1bz", "a\\\\x1bz" },
};

} // namespace tvtest
