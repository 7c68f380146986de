/*
 * Checks that logMessage never creates the director, and that once the director's console has
 * debugmsg switched on, it queues each formatted line with a newline added. Stdout is captured so
 * the printed lines stay out of the test output.
 */
#include "engine/foundation/Log.h"

#include "engine/director/Console.h"
#include "engine/director/Director.h"
#include "tests/engine/director/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Director;
using engine::logMessage;

namespace {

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
    // Switching debugmsg on through the command callback, with no client descriptor (-1), means
    // only the line logged after this is queued.
    console->getCommands().at("debugmsg").callback(-1, "on");
    logMessage("queued %d", 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(console->takePendingDebugStrings(), (std::vector<std::string> { "queued 1\n" }));
    tvtest::purgeDirector();
}

} // namespace
