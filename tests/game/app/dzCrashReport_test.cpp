#include "game/app/dzCrashReport.h"

#include "tests/support/HostileEntry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string contents(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class dzCrashReportTest : public ::testing::Test {
protected:
    void SetUp() override { dzCrashReport::install(reportPath); }
    void TearDown() override
    {
        for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT }) {
            std::signal(signal, SIG_DFL);
        }
    }

    tvtest::TempDir folder;
    const std::string reportPath = folder.str() + dzCrashReport::kFileName;
};

TEST_F(dzCrashReportTest, ExitCodesFollowTheRunsEnd)
{
    struct Case {
        const char* what;
        std::function<int()> run;
        int exitCode;
        const char* stderrLine;
    };
    const Case cases[] = {
        { "window closed", [] { return 1; }, 0, "" },
        { "start-up failed", [] { return 0; }, 1, "Tovsholt: start-up failed\n" },
        { "exception", []() -> int { throw std::runtime_error("bad map"); }, 2,
            "Tovsholt: ended by an exception: bad map\n" },
        { "exception quoting file text",
            []() -> int { throw std::runtime_error("map 'a\x1b]0;t\x07\xc2\x9b\\b'\nnext"); }, 2,
            "Tovsholt: ended by an exception: map 'a\\x1b]0;t\\x07\\xc2\\x9b\\\\b'\\nnext\n" },
        { "anything thrown", []() -> int { throw 7; }, 2,
            "Tovsholt: ended by an exception of unknown type\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        EXPECT_EQ(dzCrashReport::runGuarded(c.run, true), c.exitCode);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrLine);
    }
    // Only the exceptions left a report; the last one is kept.
    EXPECT_EQ(contents(reportPath),
        std::string(dzCrashReport::kComment) + "\nended by an exception of unknown type\n");
}

TEST_F(dzCrashReportTest, WithADebuggerExceptionsPassThrough)
{
    EXPECT_THROW(
        dzCrashReport::runGuarded([]() -> int { throw std::runtime_error("x"); }, false), std::runtime_error);
    EXPECT_EQ(dzCrashReport::runGuarded([] { return 1; }, false), 0);
}

TEST_F(dzCrashReportTest, AFatalSignalIsReportedAndStillEndsTheProgram)
{
    // The forked child writes where this process reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            dzCrashReport::install(reportPath);
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "Tovsholt: fatal signal 11");
    EXPECT_EQ(contents(reportPath), std::string(dzCrashReport::kComment) + "\nfatal signal 11\n");
}

// Whatever stands at the report's name (a FIFO, a link to a file elsewhere, a
// folder) is left alone: the report never waits on it nor writes through it,
// and standard error says the report cannot be written. The report is made
// in a child process that an alarm stops.
TEST_F(dzCrashReportTest, AReportNameThatIsNotAFileIsLeftAlone)
{
    // The child shares the folders made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    tvtest::TempDir elsewhere;
    for (const tvtest::HostileEntry& c : tvtest::kHostileEntries) {
        SCOPED_TRACE(c.kind);
        const std::string outside = elsewhere.write("notes.txt", "the player's own notes");
        std::filesystem::remove_all(reportPath);
        ASSERT_TRUE(tvtest::plantHostileEntry(reportPath, c.type, outside));
        EXPECT_EXIT(
            {
                alarm(10);
                dzCrashReport::report("fatal signal 11");
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            "^Tovsholt: fatal signal 11\nTovsholt: the crash report file cannot be written\n$");
        EXPECT_EQ(contents(outside), "the player's own notes");
        EXPECT_EQ(std::filesystem::symlink_status(reportPath).type(), c.type);
    }
}

} // namespace
