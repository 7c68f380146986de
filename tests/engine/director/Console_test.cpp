/*
 * Drives the director's console through its command table without any listener. Each test purges
 * the director, takes its console, and calls a command's callback with one end of a Unix socket
 * pair as the client. It then reads the reply from the other end without blocking. Some commands
 * only post work to the scheduler, so exchange runs one scheduler update before reading. The tests
 * cover the command list, the help layout, prompts, argument checks for resolution and upload,
 * touch swipes and the fileutils report.
 */
#include "engine/director/Console.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/io/FileUtils.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/TempDir.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Console;
using engine::Director;

namespace {

// A connected pair of sockets standing in for a client connection.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvtest::purgeDirector();
        console = Director::getInstance()->getConsole();
        // Commands are handed fds[0] as the client and reply reads fds[1]. If socketpair fails,
        // SetUp stops and the test body does not run.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    }
    void TearDown() override
    {
        ::close(fds[0]);
        ::close(fds[1]);
        // Purged again after the sockets close, so the next test also starts without a director.
        tvtest::purgeDirector();
    }

    void run(const std::string& name, const std::string& args)
    {
        // at throws std::out_of_range for a name not in the table, which fails the test instead of
        // silently calling nothing.
        console->getCommands().at(name).callback(fds[0], args);
    }

    // What the console sent so far (waits for nothing).
    std::string reply()
    {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        // MSG_DONTWAIT makes recv return -1 once the socket is drained instead of blocking, which
        // ends the loop. A reply longer than 4096 bytes is gathered over several passes.
        while ((n = ::recv(fds[1], buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    // A zero delta runs whatever the command posted to the scheduler without moving any timers
    // forward.
    void runPostedWork() { Director::getInstance()->getScheduler()->update(0.0f); }

    // Runs the command and the work it posted; what the console sent.
    std::string exchange(const std::string& name, const std::string& args)
    {
        run(name, args);
        runPostedWork();
        return reply();
    }

    Console* console = nullptr;
    int fds[2] = { -1, -1 };
};

TEST_F(ConsoleTest, HasTheCommandTable)
{
    std::vector<std::string> names;
    for (const auto& entry : console->getCommands()) {
        names.push_back(entry.first);
    }
    // The expected names are in alphabetical order, which is the order the table iterates in.
    const std::vector<std::string> expected { "config", "debugmsg", "director", "exit", "fileutils", "fps",
        "help", "projection", "resolution", "scenegraph", "texture", "touch", "upload", "version" };
    EXPECT_EQ(names, expected);
    // A fresh console starts with debug strings switched off.
    EXPECT_FALSE(console->isSendDebugStrings());
}

TEST_F(ConsoleTest, HelpAlignsTheDescriptions)
{
    run("help", "");
    const std::string text = reply();
    // rfind from position 0 can only match at the start, so this checks that the reply begins with
    // the heading.
    EXPECT_EQ(text.rfind("\nAvailable commands:\n", 0), 0u);
    // With 8-column tabs, "config" (6 characters) needs three tabs and "fileutils" (9) needs two.
    // Both descriptions then start at column 32.
    EXPECT_NE(text.find("\tconfig\t\t\tPrint the Configuration object\n"), std::string::npos);
    EXPECT_NE(text.find("\tfileutils\t\tFlush or print the FileUtils info. Args: [flush | ] \n"),
        std::string::npos);
}

// The prompt is three bytes with a trailing NUL. The length argument keeps the NUL, which the
// plain char-pointer constructor would drop.
const std::string kPrompt("> \0", 3);

TEST_F(ConsoleTest, SimpleRepliesAndSwitches)
{
    EXPECT_EQ(exchange("version", ""), "engine 3.2\n" + kPrompt);
    EXPECT_EQ(exchange("debugmsg", ""), "Debug message is: off\n" + kPrompt);
    EXPECT_EQ(exchange("debugmsg", "on"), kPrompt);
    EXPECT_TRUE(console->isSendDebugStrings());
    EXPECT_EQ(exchange("projection", "4d"), "Unsupported argument: '4d'. Supported arguments: '2d' or '3d'\n" + kPrompt);

    // projection 2d only posts the change, so until the posted work runs the director keeps its
    // default 3-D projection.
    run("projection", "2d");
    EXPECT_EQ(Director::getInstance()->getProjection(), Director::Projection::_3D);
    runPostedWork();
    EXPECT_EQ(Director::getInstance()->getProjection(), Director::Projection::_2D);
    EXPECT_EQ(reply(), kPrompt);
    EXPECT_EQ(exchange("projection", ""), "Current projection: 2d\n" + kPrompt);
    // No scene is running, so the scene graph counts zero nodes.
    EXPECT_EQ(exchange("scenegraph", ""), "Total Nodes: 0\n" + kPrompt);
}

TEST_F(ConsoleTest, EveryReplyEndsWithOnePrompt)
{
    // Mixes valid, invalid, help and posting arguments, so every reply path listed here is checked
    // for its closing prompt.
    const std::pair<const char*, const char*> commands[] = { { "help", "" }, { "version", "" },
        { "debugmsg", "off" }, { "fps", "" }, { "fps", "on" }, { "config", "" }, { "fileutils", "flush" },
        { "fileutils", "x" }, { "texture", "x" }, { "projection", "3d" }, { "resolution", "" },
        { "resolution", "a b c" }, { "director", "help" }, { "director", "resume" }, { "touch", "-h" },
        { "touch", "tap" }, { "upload", "../x" }, { "scenegraph", "" } };
    for (const auto& [name, args] : commands) {
        const std::string text = exchange(name, args);
        ASSERT_GE(text.size(), kPrompt.size()) << name << " " << args;
        EXPECT_EQ(text.substr(text.size() - kPrompt.size()), kPrompt) << name << " " << args;
        // find returning the tail position means the prompt appears only once, at the end, and
        // never mid-reply.
        EXPECT_EQ(text.find(kPrompt), text.size() - kPrompt.size()) << name << " " << args;
    }
}

TEST_F(ConsoleTest, ResolutionRefusesWhatNoWindowCanBe)
{
    Director* director = Director::getInstance();
    // The director keeps its own reference to the view, so releasing here leaves it alive. It has
    // no log and no GL context.
    auto* view = new tvtest::FakeView(nullptr);
    view->setFrameSize(960, 640);
    director->setOpenGLView(view);
    view->release();

    const std::string refusal
        = "resolution: width and height must be numbers from 1 to 16384, the policy a whole number from 0 to 4\n"
        + kPrompt;
    // Each case must be refused whole. 1e-30 is not a width from 1 up, 16385 is one past the
    // limit, 2.5 is not whole, 5 and -1 are outside 0 to 4, and the rest have a wrong field count,
    // trailing characters or hex.
    for (const char* args : { "1e30 1e-30 2", "nan 640 2", "inf 640 2", "960 1e-30 2", "0 640 2", "-960 640 2",
             "16385 640 2", "960 640 2.5", "960 640 5", "960 640 -1", "960 640", "960 640 2 9", "960x 640 2",
             "0x10 640 2" }) {
        EXPECT_EQ(exchange("resolution", args), refusal) << args;
    }
    // A design width still at 0 shows that no refused argument reached the view, even in part.
    EXPECT_EQ(view->getDesignResolutionSize().width, 0.0f) << "nothing refused reached the view";

    // A valid request replies with the prompt alone, and the posted work applies the new design
    // height.
    EXPECT_EQ(exchange("resolution", "480 320 2"), kPrompt);
    EXPECT_EQ(view->getDesignResolutionSize().height, 320.0f);
    const std::string text = exchange("resolution", "");
    EXPECT_NE(text.find(" x 320 (design resolution)\n"), std::string::npos) << text;
}

TEST_F(ConsoleTest, UploadRefusesNamesThatCouldLeaveTheWritableFolder)
{
    // Each name has a separator, a drive colon, a parent reference, nothing at all, or a character
    // outside those allowed. The payload is the same each time, so only the name decides the
    // refusal.
    for (const char* name : { "../escape", "dir/file", "a\\b", "c:x", "..", "", "what?" }) {
        EXPECT_EQ(exchange("upload", std::string(name) + " aGVsbG8="), "upload: invalid file name!\n" + kPrompt)
            << name;
    }
}

TEST_F(ConsoleTest, SwipeSendsOneMovePerPointUpToACap)
{
    Director* director = Director::getInstance();
    auto* view = new tvtest::FakeView(nullptr);
    view->setFrameSize(960, 640);
    director->setOpenGLView(view);
    view->release();
    int moves = 0;
    int ends = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [&moves](engine::Touch*, engine::Event*) { ++moves; };
    listener->onTouchEnded = [&ends](engine::Touch*, engine::Event*) { ++ends; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The swipe runs as posted work, so no events reach the listener until runPostedWork.
    run("touch", "swipe 0 0 10 3");
    runPostedWork();
    EXPECT_EQ(moves, 9);
    EXPECT_EQ(ends, 1);

    // A client's far-off point must not stall the main thread.
    moves = 0;
    // An end x of 1e30 is capped at 4095 moves, and the touch still ends once.
    run("touch", "swipe 0 0 1e30 0");
    runPostedWork();
    EXPECT_EQ(moves, 4095);
    EXPECT_EQ(ends, 2);
}

} // namespace

TEST_F(ConsoleTest, FileUtilsListsPathsAndTheFullPathCache)
{
    tvtest::TempDir dir;
    dir.write("a.txt", "x");
    auto* fileUtils = engine::FileUtils::getInstance();
    fileUtils->setSearchPaths({ dir.str() });
    // Looking the file up first puts an entry in the full-path cache for the report to list.
    const std::string full = fileUtils->fullPathForFilename("a.txt");
    ASSERT_FALSE(full.empty());

    run("fileutils", "");
    runPostedWork();
    const std::string text = reply();
    EXPECT_NE(text.find("\nSearch Paths:\n"), std::string::npos);
    EXPECT_NE(text.find("\nWriteble Path:\n"), std::string::npos);
    EXPECT_NE(text.find("\nFull Path Cache:\na.txt -> " + full + "\n"), std::string::npos);

    run("fileutils", "flush");
    runPostedWork();
    // flush empties the cache. Destroying the instance afterwards keeps the search path set here
    // out of later tests.
    EXPECT_TRUE(fileUtils->getFullPathCache().empty());
    engine::FileUtils::destroyInstance();
}
