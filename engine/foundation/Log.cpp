#include "engine/foundation/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
constexpr int kMaxLogLength = 16384;
}

void logMessage(const char* format, ...)
{
    char buffer[kMaxLogLength];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, kMaxLogLength - 3 + 1, format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    int length = written > kMaxLogLength - 3 ? kMaxLogLength - 3 : written;
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    std::fputs(buffer, stdout);
    std::fflush(stdout);
}

} // namespace engine
