/*
 * Checks logMessage: each formatted line goes to standard output with a newline added, and also to
 * standard error when the installed debugger probe reports a debugger. The probe's answer is
 * cached until a probe is installed again. Long text is cut, and a registered sink receives each
 * line until the context that registered it clears it.
 */
#include "engine/foundation/Log.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::logMessage;

namespace {

TEST(Log, WritesTheLineToStandardOutputAndToTheDebuggerOutputOnlyWithADebugger)
{
    // The three cases are no probe, a probe answering false, and a probe answering true, and only
    // the last one is expected to write to standard error.
    const struct {
        engine::DebuggerProbe probe;
        const char* debuggerOutput;
    } cases[] = {
        { nullptr, "" },
        { [] { return false; }, "" },
        { [] { return true; }, "cannot load sheet 'x.plist': frame 7\n" },
    };
    for (const auto& c : cases) {
        // Installing a probe here resets any answer cached from the previous case.
        engine::setDebuggerProbe(c.probe);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The printf-style arguments are formatted first, then the newline is added to the line.
        logMessage("cannot load sheet '%s': frame %d", "x.plist", 7);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot load sheet 'x.plist': frame 7\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.debuggerOutput);
    }
    // Removing the probe keeps later tests from writing to standard error.
    engine::setDebuggerProbe(nullptr);
}

// Counts probe calls from captureless lambdas, so it has to live outside the test.
int probeCalls = 0;

TEST(Log, AsksTheProbeOnceUntilAProbeIsInstalledAgain)
{
    probeCalls = 0;
    engine::setDebuggerProbe([] {
        ++probeCalls;
        return true;
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logMessage("one");
    logMessage("two");
    logMessage("three");
    // Three messages but only one call, because the probe's answer is kept after the first
    // message.
    EXPECT_EQ(probeCalls, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\ntwo\nthree\n");

    // Installing a new probe drops the kept answer, so the first message after it asks again and
    // the count reaches 2.
    engine::setDebuggerProbe([] {
        ++probeCalls;
        return false;
    });
    testing::internal::CaptureStderr();
    logMessage("four");
    logMessage("five");
    // Ends the standard output capture started at 397, which stayed open across both halves.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(probeCalls, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    engine::setDebuggerProbe(nullptr);
}

TEST(Log, CutsLongTextTo16381Characters)
{
    const std::string longText(20000, 'a');
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logMessage("%s", longText.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // 20000 characters in give 16381 characters plus the added newline.
    EXPECT_EQ(out, std::string(16381, 'a') + "\n");
}

TEST(Log, HandsEachLineToTheRegisteredSinkUntilItsOwnerClearsIt)
{
    std::vector<std::string> lines;
    int stranger = 0;
    // The sink gets back the context pointer it was registered with, and each line with its
    // newline.
    engine::setLogSink([](void* context, const char* line) { static_cast<std::vector<std::string>*>(context)->push_back(line); }, &lines);
    testing::internal::CaptureStdout();
    logMessage("first %d", 1);
    // Clearing with a context other than the one registered leaves the sink installed, so "second"
    // still arrives.
    engine::clearLogSink(&stranger);
    logMessage("second");
    engine::clearLogSink(&lines);
    logMessage("third");
    testing::internal::GetCapturedStdout();
    // "third" is missing because the owner cleared the sink before it was logged.
    EXPECT_EQ(lines, (std::vector<std::string> { "first 1\n", "second\n" }));
}

} // namespace
