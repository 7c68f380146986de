#include "engine/foundation/Log.h"

#include "engine/foundation/Console.h"
#include "engine/foundation/Director.h"
#include "tests/engine/foundation/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using engine::Director;
using engine::logMessage;

namespace {

TEST(Log, WritesTheLineToStandardOutputAndError)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logMessage("cannot load sheet '%s': frame %d", "x.plist", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot load sheet 'x.plist': frame 7\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot load sheet 'x.plist': frame 7\n");
}

TEST(Log, CutsLongTextTo16381Characters)
{
    const std::string longText(20000, 'a');
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logMessage("%s", longText.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string(16381, 'a') + "\n");
}

TEST(Log, NeverCreatesTheDirector)
{
    tvtest::purgeDirector();
    testing::internal::CaptureStdout();
    logMessage("before any director");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST(Log, OffersTheLineToTheDirectorsConsole)
{
    tvtest::purgeDirector();
    engine::Console* console = Director::getInstance()->getConsole();
    ASSERT_NE(console, nullptr);
    testing::internal::CaptureStdout();
    logMessage("not queued");
    console->getCommands().at("debugmsg").callback(-1, "on");
    logMessage("queued %d", 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(console->takePendingDebugStrings(), (std::vector<std::string> { "queued 1\n" }));
    tvtest::purgeDirector();
}

} // namespace
