#include "engine/foundation/Log.h"

#include "engine/foundation/Console.h"
#include "engine/foundation/Director.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
constexpr int kBufferSize = 16384;
constexpr int kMaxTextLength = kBufferSize - 3;
} // namespace

void logMessage(const char* format, ...)
{
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, kMaxTextLength + 1, format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    const int length = written > kMaxTextLength ? kMaxTextLength : written;
    buffer[length] = '\n';
    buffer[length + 1] = '\0';

    std::fputs(buffer, stderr);
    std::fflush(stderr);
    std::fputs(buffer, stdout);
    std::fflush(stdout);

    if (Director* director = Director::existingInstance()) {
        if (Console* console = director->getConsole()) {
            console->log(buffer);
        }
    }
}

} // namespace engine
