#pragma once

#include <functional>
#include <string>

// What the program leaves behind when it crashes: one line on standard error,
// "Tovsholt: <reason>", and a small report file (kComment, then the reason).
// Main thread; the signal path uses only async-signal-safe calls.
class dzCrashReport {
public:
    static constexpr const char* kFileName = "crash_report.txt";
    static constexpr const char* kComment = "Tovsholt crash report";
    static constexpr int kExitNormal = 0;
    static constexpr int kExitStartupFailed = 1;
    static constexpr int kExitException = 2;

    // Remembers where the report goes (paths longer than 1023 bytes are
    // refused with a log line) and installs handlers for the fatal signals
    // (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on an alternate stack: each
    // reports, then lets the signal end the program as it would have.
    static void install(const std::string& reportPath);

    // The line on standard error and, when installed, the report file (a
    // link, a FIFO or a folder at its name is left alone, with a second line
    // on standard error saying the report cannot be written).
    static void report(const char* reason);

    // Runs the game loop (`run` returns Application::run's result) and gives
    // the exit code: kExitNormal after the window was closed (1),
    // kExitStartupFailed, with a line on standard error, when start-up failed
    // (0), kExitException, reported,
    // when an exception escapes. With `catchExceptions` false (a debugger is
    // attached) exceptions pass through to it.
    static int runGuarded(const std::function<int()>& run, bool catchExceptions);
};
