#pragma once

#include <cstdarg>
#include <cstddef>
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

// The most bytes of formatted text one log line keeps.
constexpr std::size_t kMaxLogTextBytes = 16381;

// Makes one log line of printf-style text: the text is cut to
// kMaxLogTextBytes, a newline ending it is dropped and the rest goes through
// escapedForLog, so whatever the arguments hold, the line is one line and
// drives no terminal. *line gets the line without a newline. Returns false,
// with *line empty, when the text cannot be formatted. Every log line of the
// program is made here (engine::logMessage, logLine); call sites pass file
// text as it is.
bool formatLogLine(std::string* line, const char* format, va_list args);

// A string of the calling thread's own, kept with its capacity from line to
// line, for making log lines in without allocating once it has grown.
std::string& logLineBuffer();

// The platform's log: writes the line formatLogLine makes of the arguments,
// with a newline, to standard error and flushes it.
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace base
