#pragma once

namespace engine {

// Writes one printf-style line (a newline is appended) to standard error, the
// stand-in for the debugger output, and to standard output, flushing both.
// The formatted text is cut to 16381 characters. When a director exists the
// line is also offered to its console; logging never creates the director.
void logMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace engine
