#include "engine/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
constexpr int kBufferSize = 16384;
constexpr int kMaxTextLength = kBufferSize - 3;

// The probe is asked once, before the first line after it was installed.
std::mutex probeMutex;
DebuggerProbe debuggerProbe = nullptr;
bool debuggerAsked = false;
bool debuggerAttached = false;
std::mutex sinkMutex;
LogSink currentSink = nullptr;
void* currentContext = nullptr;
} // namespace

void setDebuggerProbe(DebuggerProbe probe)
{
    std::lock_guard<std::mutex> lock(probeMutex);
    debuggerProbe = probe;
    debuggerAsked = false;
    debuggerAttached = false;
}

namespace {
bool debuggerIsAttached()
{
    std::lock_guard<std::mutex> lock(probeMutex);
    if (!debuggerAsked) {
        debuggerAttached = debuggerProbe != nullptr && debuggerProbe();
        debuggerAsked = true;
    }
    return debuggerAttached;
}
} // namespace

void setLogSink(LogSink sink, void* context)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    currentSink = sink;
    currentContext = sink ? context : nullptr;
}

void clearLogSink(void* context)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (currentContext == context) {
        currentSink = nullptr;
        currentContext = nullptr;
    }
}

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

    if (debuggerIsAttached()) {
        std::fputs(buffer, stderr);
        std::fflush(stderr);
    }
    std::fputs(buffer, stdout);
    std::fflush(stdout);

    std::lock_guard<std::mutex> lock(sinkMutex);
    if (currentSink) {
        currentSink(currentContext, buffer);
    }
}

} // namespace engine
