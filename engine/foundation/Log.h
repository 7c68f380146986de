#pragma once

namespace engine {

// Writes one printf-style line to standard output and, while a debugger is
// attached (see setDebuggerProbe), to standard error, the stand-in for the
// debugger output; each stream is flushed. The line is made by
// base::formatLogLine: cut to 16381 bytes of text and escaped, so file text
// passed as it is can neither break the line nor drive a terminal; then a
// newline is appended. The line, with its newline, is also handed to the
// registered sink, if any.
void logMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Answers whether a debugger is attached to the process.
using DebuggerProbe = bool (*)();

// Installs the probe the log asks once, before its next line, and keeps the
// answer until a probe is installed again (null, the default: no debugger, so
// a terminal shows each line once). Safe to call from any thread.
void setDebuggerProbe(DebuggerProbe probe);

// Receives every log line besides the standard streams; the director's debug
// console registers itself here, so the log never reaches above the foundation.
using LogSink = void (*)(void* context, const char* line);

// Registers the one sink (null clears it). Safe to call from any thread.
void setLogSink(LogSink sink, void* context);

// Clears the sink only if `context` is the one registered, so an owner going
// away never removes a newer owner's sink.
void clearLogSink(void* context);

} // namespace engine
