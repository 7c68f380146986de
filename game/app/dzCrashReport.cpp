#include "game/app/dzCrashReport.h"

#include "base/LogText.h"
#include "engine/foundation/Log.h"
#include "platform/RegularFile.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

char s_reportPath[1024] = {};

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void onFatalSignal(int signal)
{
    // strsignal is not async-signal-safe; the number is written by hand.
    char reason[] = "fatal signal 00";
    const size_t end = sizeof reason - 1;
    reason[end - 2] = static_cast<char>('0' + signal / 10 % 10);
    reason[end - 1] = static_cast<char>('0' + signal % 10);
    dzCrashReport::report(reason);
    // The handler was reset on entry: the signal now ends the program.
    raise(signal);
}

} // namespace

void dzCrashReport::install(const std::string& reportPath)
{
    if (reportPath.size() >= sizeof s_reportPath) {
        engine::logMessage("dzCrashReport: report path '%s' is too long; crashes go to standard error only",
            reportPath.c_str());
        s_reportPath[0] = '\0';
    } else {
        std::memcpy(s_reportPath, reportPath.c_str(), reportPath.size() + 1);
    }
    // Room to report a stack overflow.
    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action { };
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void dzCrashReport::report(const char* reason)
{
    writeText(STDERR_FILENO, "Tovsholt: ");
    writeText(STDERR_FILENO, reason);
    writeText(STDERR_FILENO, "\n");
    if (s_reportPath[0] == '\0') {
        return;
    }
    // Never through a link, and never waiting on a FIFO standing at the name.
    const int fd = platform::openRegularFileForWriting(s_reportPath);
    if (fd < 0) {
        writeText(STDERR_FILENO, "Tovsholt: the crash report file cannot be written\n");
        return;
    }
    writeText(fd, kComment);
    writeText(fd, "\n");
    writeText(fd, reason);
    writeText(fd, "\n");
    close(fd);
}

int dzCrashReport::runGuarded(const std::function<int()>& run, bool catchExceptions)
{
    auto exitCode = [&run] {
        if (run() == 1) {
            return kExitNormal;
        }
        // Start-up has logged its reason; that is no crash to keep a report of.
        writeText(STDERR_FILENO, "Tovsholt: start-up failed\n");
        return kExitStartupFailed;
    };
    if (!catchExceptions) {
        return exitCode();
    }
    try {
        return exitCode();
    } catch (const std::exception& error) {
        // The exception's text may quote a file: escaped like a log line.
        const std::string reason = "ended by an exception: " + base::escapedForLog(error.what());
        report(reason.c_str());
    } catch (...) {
        report("ended by an exception of unknown type");
    }
    return kExitException;
}
