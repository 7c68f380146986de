#pragma once

namespace engine {

// Writes one printf-style line (a newline is appended) to standard output and
// flushes it. Lines longer than 16381 characters are cut.
void logMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace engine
