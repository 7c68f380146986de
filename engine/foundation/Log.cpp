/*
 * Formats a log line once and writes it to stdout, to stderr when the probe reports a debugger,
 * and to the registered sink. Two mutexes guard the probe state and the sink separately. The
 * probe's answer is cached until setDebuggerProbe installs another probe.
 */
#include "engine/foundation/Log.h"

#include "base/LogText.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {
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
    // Resetting the flags makes the next line ask the new probe.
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
    // A line of a steady frame allocates nothing once the buffer has grown.
    std::string& line = base::logLineBuffer();
    va_list args;
    va_start(args, format);
    const bool formatted = base::formatLogLine(&line, format, args);
    va_end(args);
    // A failed format writes nothing to any stream or sink.
    if (!formatted) {
        return;
    }
    line.push_back('\n');

    // The debugger copy goes first, so stderr receives the line before stdout does.
    if (debuggerIsAttached()) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);

    // The sink runs with sinkMutex held, so it must not call setLogSink, clearLogSink or
    // logMessage on the same thread.
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (currentSink) {
        currentSink(currentContext, line.c_str());
    }
}

} // namespace engine
