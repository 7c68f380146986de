/*
 * Implements the debug console's command table. Each command parses its argument text, replies on
 * the descriptor it is given, and posts any work on the director, views or caches to the main
 * thread through the scheduler. The constructor fills the table with createCommands, where
 * addCommand wraps each callback so the prompt follows it. The constructor also installs a log
 * sink that feeds log lines into the queue that takePendingDebugStrings drains. The destructor
 * removes that sink, then stops and joins the listener thread if one runs.
 */
#include "engine/director/Console.h"

#include "engine/foundation/io/Base64.h"
#include "engine/foundation/Configuration.h"
#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/window/GLView.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/String.h"
#include "engine/foundation/io/ZipUtils.h"
#include "engine/foundation/math/MathBase.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Scene.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>

namespace engine {

namespace {

// Upload names are cut to at most 511 characters before the checks, so a longer name is shortened,
// not refused.
constexpr std::size_t kMaxUploadNameLength = 511;
// Most moves a simulated swipe sends.
constexpr int kMaxSwipeSteps = 4096;
// Any of these characters refuses an upload name. Because both separators are here and "." and
// ".." are refused too, an accepted name is a single file name right under the writable path.
constexpr const char* kForbiddenNameCharacters = ":/\\?%*<>\"|\r\n\t";

// Largest window side, in points, that "resolution" accepts.
constexpr double kMaxWindowSide = 16384.0;

// A whole token read as a finite number from low to high; false otherwise.
bool parseNumber(const std::string& text, double low, double high, double& value)
{
    const char* end = text.data() + text.size();
    // from_chars must use up the whole text: "800" passes for 1 to 16384, "800px" fails because
    // ptr stops at "p", and "inf" or "nan" parse but fail isfinite.
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value) && value >= low
        && value <= high;
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Empty or all-whitespace text gives an empty string.
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // For "  ab \n", first is 2 and last is 3, so substr(2, 2) gives "ab".
    return text.substr(first, last - first + 1);
}

using StringUtils::format;

const char* onOff(bool on)
{
    return on ? "on" : "off";
}

std::string unsupportedFlushArgument(const std::string& args)
{
    // The shared reply of "fileutils" and "texture" when the argument is neither "flush" nor
    // empty.
    return format("Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", args.c_str());
}

void printSceneGraph(Node* node, int level, int& total, std::string& out)
{
    // One dash per level of depth, so the root line has none. total counts every node printed, the
    // root included.
    out.append(static_cast<std::size_t>(level), '-');
    out += format(" %s\n", node->getDescription().c_str());
    ++total;
    for (Node* child : node->getChildren()) {
        printSceneGraph(child, level + 1, total, out);
    }
}

} // namespace

Console::Console()
{
    // With no FileUtils the writable path stays empty.
    if (FileUtils* fileUtils = FileUtils::getInstance()) {
        _writablePath = fileUtils->getWritablePath();
    }
    createCommands();
    // The console passes itself as the sink's context and the lambda casts it back. The destructor
    // clears the sink first, so no line reaches a console that is being destroyed.
    setLogSink([](void* console, const char* line) { static_cast<Console*>(console)->log(line); }, this);
}

Console::~Console()
{
    clearLogSink(this);
    // The end flag is set before the join so the thread can see it and return.
    if (_running) {
        _endThread = true;
        if (_thread.joinable()) {
            _thread.join();
        }
        _running = false;
    }
}

void Console::log(const char* text)
{
    // When debug strings are off, a line is dropped before the lock is taken and is never queued.
    if (!_sendDebugStrings || !text) {
        return;
    }
    std::lock_guard<std::mutex> lock(_debugStringsMutex);
    _debugStrings.emplace_back(text);
}

std::vector<std::string> Console::takePendingDebugStrings()
{
    std::lock_guard<std::mutex> lock(_debugStringsMutex);
    std::vector<std::string> taken;
    // The swap empties the queue under the same lock that log uses, so a line logged at the same
    // time lands in this batch or the next one, never in neither.
    taken.swap(_debugStrings);
    return taken;
}

void Console::addCommand(
    const std::string& name, const std::string& help, std::function<void(int, const std::string&)> callback)
{
    // Every reply ends with the prompt. It is posted after the command has run, so
    // it follows whatever reply the command posted to the main thread; "exit"
    // has closed the connection and gets none.
    const bool prompts = name != "exit";
    // A second command with the same name replaces the first. The wrapper owns the moved callback.
    _commands[name] = Command { name, help, [prompts, run = std::move(callback)](int fd, const std::string& args) {
                                   run(fd, args);
                                   if (prompts) {
                                       postToMainThread([fd] { sendPrompt(fd); });
                                   }
                               } };
}

void Console::createCommands()
{
    using namespace std::placeholders;
    addCommand("config", "Print the Configuration object", std::bind(&Console::commandConfig, this, _1, _2));
    addCommand("debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]",
        std::bind(&Console::commandDebugMsg, this, _1, _2));
    addCommand("exit", "Close connection to the console", std::bind(&Console::commandExit, this, _1, _2));
    addCommand("fileutils", "Flush or print the FileUtils info. Args: [flush | ] ",
        std::bind(&Console::commandFileUtils, this, _1, _2));
    addCommand(
        "fps", "Turn on / off the FPS. Args: [on | off] ", std::bind(&Console::commandFps, this, _1, _2));
    addCommand("help", "Print this message", std::bind(&Console::commandHelp, this, _1, _2));
    addCommand("projection", "Change or print the current projection. Args: [2d | 3d]",
        std::bind(&Console::commandProjection, this, _1, _2));
    addCommand("resolution",
        "Change or print the window resolution. Args: [width height resolution_policy | ]",
        std::bind(&Console::commandResolution, this, _1, _2));
    addCommand("scenegraph", "Print the scene graph", std::bind(&Console::commandSceneGraph, this, _1, _2));
    addCommand("texture", "Flush or print the TextureCache info. Args: [flush | ] ",
        std::bind(&Console::commandTexture, this, _1, _2));
    addCommand("director", "director commands, type -h or [director help] to list supported directives",
        std::bind(&Console::commandDirector, this, _1, _2));
    addCommand("touch",
        "simulate touch event via console, type -h or [touch help] to list supported directives",
        std::bind(&Console::commandTouch, this, _1, _2));
    addCommand("upload", "upload file. Args: [filename base64_encoded_data]",
        std::bind(&Console::commandUpload, this, _1, _2));
    addCommand("version", "print version string ", std::bind(&Console::commandVersion, this, _1, _2));
}

void Console::sendText(int fd, const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE. A partial
        // write carries on from the new offset, EINTR retries, and any other error drops the rest
        // of the text.
        const ssize_t written = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

void Console::sendPrompt(int fd)
{
    // The explicit length of 3 keeps the zero byte; building the string from the literal alone
    // would stop at the "\0".
    sendText(fd, std::string("> \0", 3));
}

void Console::postToMainThread(std::function<void()> work)
{
    // Queues the work and returns without waiting for it.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(work);
}

void Console::commandConfig(int fd, const std::string&)
{
    postToMainThread([fd] {
        sendText(fd, Configuration::getInstance()->getInfo());
    });
}

void Console::commandDebugMsg(int fd, const std::string& args)
{
    // Any other argument, the empty one included, only reports the setting. The flag changes on
    // the calling thread, not the main thread.
    if (args == "on" || args == "off") {
        _sendDebugStrings = args == "on";
    } else {
        sendText(fd, format("Debug message is: %s\n", onOff(_sendDebugStrings)));
    }
}

void Console::commandExit(int fd, const std::string&)
{
    // A descriptor not in the client list is still closed.
    auto it = std::find(_fds.begin(), _fds.end(), fd);
    if (it != _fds.end()) {
        _fds.erase(it);
    }
    ::close(fd);
}

void Console::commandFileUtils(int fd, const std::string& args)
{
    // A flush sends no reply of its own; only the prompt follows.
    if (args == "flush") {
        postToMainThread([] {
            if (FileUtils* fileUtils = FileUtils::getInstance()) {
                fileUtils->purgeCachedEntries();
            }
        });
    } else if (args.empty()) {
        postToMainThread([fd] {
            // The instance is read again on the main thread; without one, only the prompt is sent.
            FileUtils* fileUtils = FileUtils::getInstance();
            if (!fileUtils) {
                return;
            }
            std::string out = "\nSearch Paths:\n";
            for (const std::string& path : fileUtils->getSearchPaths()) {
                out += format("%s\n", path.c_str());
            }
            out += "\nResolution Order:\n";
            for (const std::string& order : fileUtils->getSearchResolutionsOrder()) {
                out += format("%s\n", order.c_str());
            }
            out += "\nWriteble Path:\n";
            out += format("%s\n", fileUtils->getWritablePath().c_str());
            out += "\nFull Path Cache:\n";
            for (const auto& [name, fullPath] : fileUtils->getFullPathCache()) {
                out += format("%s -> %s\n", name.c_str(), fullPath.c_str());
            }
            sendText(fd, out);
        });
    } else {
        sendText(fd, unsupportedFlushArgument(args));
    }
}

void Console::commandFps(int fd, const std::string& args)
{
    if (args == "on" || args == "off") {
        const bool on = args == "on";
        // on is captured by value, so the posted work does not depend on args after this call
        // returns.
        postToMainThread([on] { Director::getInstance()->setDisplayStats(on); });
    } else {
        postToMainThread(
            [fd] { sendText(fd, format("FPS is: %s\n", onOff(Director::getInstance()->isDisplayStats()))); });
    }
}

void Console::commandHelp(int fd, const std::string&)
{
    std::string out = "\nAvailable commands:\n";
    // The map is ordered by name, so help lists the commands alphabetically.
    for (const auto& entry : _commands) {
        const Command& command = entry.second;
        out += "\t" + command.name;
        const std::size_t length = command.name.size();
        // Tab padding lines up the help texts: names of 0–7 characters get 3 tabs, 8–15 get 2,
        // 16–23 get 1, and 24 or more get none. For example "resolution" (10) gets 2.
        if (length < 24) {
            out.append(3 - length / 8, '\t');
        }
        out += command.help + "\n";
    }
    sendText(fd, out);
}

void Console::commandProjection(int fd, const std::string& args)
{
    if (args == "2d" || args == "3d") {
        const auto projection = args == "2d" ? Director::Projection::_2D : Director::Projection::_3D;
        postToMainThread([projection] { Director::getInstance()->setProjection(projection); });
    } else if (args.empty()) {
        postToMainThread([fd] {
            const char* name = "unknown";
            // Any projection value outside the three cases is reported as "unknown".
            switch (Director::getInstance()->getProjection()) {
            case Director::Projection::_2D:
                name = "2d";
                break;
            case Director::Projection::_3D:
                name = "3d";
                break;
            case Director::Projection::CUSTOM:
                name = "custom";
                break;
            }
            sendText(fd, format("Current projection: %s\n", name));
        });
    } else {
        sendText(fd, format("Unsupported argument: '%s'. Supported arguments: '2d' or '3d'\n", args.c_str()));
    }
}

void Console::commandResolution(int fd, const std::string& args)
{
    if (args.empty()) {
        postToMainThread([fd] {
            Director* director = Director::getInstance();
            GLView* view = director->getOpenGLView();
            const Size points = director->getWinSize();
            const Size pixels = director->getWinSizeInPixels();
            const Size design = view ? view->getDesignResolutionSize() : Size();
            // Without a view, the design size, policy and visible rect are reported as zeros.
            const int policy = view ? static_cast<int>(view->getResolutionPolicy()) : 0;
            const Rect visible = view ? view->getVisibleRect() : Rect();
            sendText(fd,
                format("Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\n"
                       "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                    truncateToInt(points.width), truncateToInt(points.height), truncateToInt(pixels.width),
                    truncateToInt(pixels.height), truncateToInt(design.width), truncateToInt(design.height),
                    policy, truncateToInt(visible.origin.x), truncateToInt(visible.origin.y),
                    truncateToInt(visible.size.width), truncateToInt(visible.size.height)));
        });
        return;
    }
    std::istringstream in(args);
    std::string widthText;
    std::string heightText;
    std::string policyText;
    std::string extra;
    in >> widthText >> heightText >> policyText >> extra;
    double width = 0.0;
    double height = 0.0;
    double policy = 0.0;
    // The client's numbers become a window size: refuse anything a window cannot be.
    if (!extra.empty() || !parseNumber(widthText, 1.0, kMaxWindowSide, width)
        || !parseNumber(heightText, 1.0, kMaxWindowSide, height)
        || !parseNumber(policyText, 0.0, static_cast<double>(ResolutionPolicy::FIXED_WIDTH), policy)
        || policy != std::floor(policy)) {
        // "1.5" as a policy parses but fails the floor test, so it gets this reply, as does any
        // width outside 1 to 16384.
        sendText(fd,
            format("resolution: width and height must be numbers from 1 to %d, the policy a whole number from "
                   "0 to %d\n",
                static_cast<int>(kMaxWindowSide), static_cast<int>(ResolutionPolicy::FIXED_WIDTH)));
        return;
    }
    // The int cast is exact because the policy has already passed the whole-number check.
    postToMainThread([width, height, policy] {
        if (GLView* view = Director::getInstance()->getOpenGLView()) {
            view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                static_cast<ResolutionPolicy>(static_cast<int>(policy)));
        }
    });
}

void Console::commandSceneGraph(int fd, const std::string&)
{
    postToMainThread([fd] {
        std::string out;
        int total = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            // With no running scene the reply is just "Total Nodes: 0".
            printSceneGraph(scene, 0, total, out);
        }
        out += format("Total Nodes: %d\n", total);
        sendText(fd, out);
    });
}

void Console::commandTexture(int fd, const std::string& args)
{
    if (args == "flush") {
        postToMainThread([] {
            if (TextureCache* cache = Director::getInstance()->getTextureCache()) {
                cache->removeUnusedTextures();
            }
        });
    } else if (args.empty()) {
        postToMainThread([fd] {
            // With no texture cache only the prompt is sent.
            if (TextureCache* cache = Director::getInstance()->getTextureCache()) {
                sendText(fd, cache->getCachedTextureInfo());
            }
        });
    } else {
        sendText(fd, unsupportedFlushArgument(args));
    }
}

void Console::commandDirector(int fd, const std::string& args)
{
    if (args == "help" || args == "-h") {
        sendText(fd,
            "available director directives:\n"
            "\tpause, pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption\n"
            "\tend, exit this app.\n"
            "\tresume, resume all scheduled timers\n"
            "\tstop, Stops the animation. Nothing will be drawn.\n"
            "\tstart, Restart the animation again, Call this function only if [director stop] was called "
            "earlier\n");
        return;
    }
    // An unknown directive leaves action empty: nothing is posted and only the prompt replies.
    std::function<void(Director*)> action;
    if (args == "pause") {
        action = [](Director* director) { director->pause(); };
    } else if (args == "resume") {
        action = [](Director* director) { director->resume(); };
    } else if (args == "stop") {
        action = [](Director* director) { director->stopAnimation(); };
    } else if (args == "start") {
        action = [](Director* director) { director->startAnimation(); };
    } else if (args == "end") {
        action = [](Director* director) { director->end(); };
    }
    if (action) {
        postToMainThread([action] { action(Director::getInstance()); });
    }
}

void Console::commandTouch(int fd, const std::string& args)
{
    if (args == "help" || args == "-h") {
        sendText(fd,
            "available touch directives:\n"
            "\ttap x y: simulate touch tap at (x,y)\n"
            "\tswipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).\n");
        return;
    }
    std::istringstream in(args);
    std::string directive;
    in >> directive;
    // A fresh generator is seeded with the current second on each call, so two touches in the same
    // second get the same id. The mask keeps the id non-negative.
    std::mt19937 random(static_cast<unsigned>(std::time(nullptr)));
    _touchId = static_cast<int>(random() & 0x7fffffff);
    // The id is copied into a local so the posted lambdas capture a value instead of the member.
    const intptr_t id = _touchId;

    if (directive == "tap") {
        float x = 0.0f;
        float y = 0.0f;
        // Missing or non-numeric coordinates get the error reply and nothing is posted.
        if (!(in >> x >> y)) {
            sendText(fd, "touch: invalid arguments.\n");
            return;
        }
        // Begin and end come in one main-thread call at the same point, with no moves between
        // them.
        postToMainThread([id, x, y] {
            if (GLView* view = Director::getInstance()->getOpenGLView()) {
                view->handleTouchesBegin(1, &id, &x, &y);
                view->handleTouchesEnd(1, &id, &x, &y);
            }
        });
        return;
    }
    if (directive == "swipe") {
        float x1 = 0.0f;
        float y1 = 0.0f;
        float x2 = 0.0f;
        float y2 = 0.0f;
        if (!(in >> x1 >> y1 >> x2 >> y2)) {
            sendText(fd, "touch: invalid arguments.\n");
            return;
        }
        postToMainThread([id, x1, y1, x2, y2] {
            GLView* view = Director::getInstance()->getOpenGLView();
            if (!view) {
                return;
            }
            view->handleTouchesBegin(1, &id, &x1, &y1);
            const float dx = x2 - x1;
            const float dy = y2 - y1;
            // One move per point, capped: the coordinates come from the client.
            const float distance = std::max(std::fabs(dx), std::fabs(dy));
            // From (0,0) to (300,100) the distance is 300, so moves go at 1/300 up to 299/300. A
            // distance under 1 gives no moves, and 10000 is capped at 4096 steps.
            const int steps = distance < static_cast<float>(kMaxSwipeSteps) ? static_cast<int>(distance)
                                                                            : kMaxSwipeSteps;
            for (int step = 1; step < steps; ++step) {
                const float fraction = static_cast<float>(step) / static_cast<float>(steps);
                const float x = x1 + dx * fraction;
                const float y = y1 + dy * fraction;
                view->handleTouchesMove(1, &id, &x, &y);
            }
            // The end lands exactly on (x2, y2), whatever the step count.
            view->handleTouchesEnd(1, &id, &x2, &y2);
        });
        return;
    }
    // Reached with no directive or an unknown one.
    sendText(fd, "touch: invalid arguments.\n");
}

void Console::commandUpload(int fd, const std::string& args)
{
    const std::size_t space = args.find(' ');
    // "save.txt QUJD" gives the name "save.txt". With no space, find returns npos, min caps it at
    // 511, and the whole argument becomes the name with nothing to decode, which leaves an empty
    // file.
    const std::string fileName = args.substr(0, std::min(space, kMaxUploadNameLength));
    if (fileName.empty() || fileName == "." || fileName == ".."
        || fileName.find_first_of(kForbiddenNameCharacters) != std::string::npos) {
        sendText(fd, "upload: invalid file name!\n");
        return;
    }
    const std::string encoded = space == std::string::npos ? std::string() : trim(args.substr(space + 1));

    // Plain concatenation: no separator is added between the path and the name.
    const std::string path = _writablePath + fileName;
    // "wb" truncates any existing file of the same name.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        sendText(fd, "can't create file!\n");
        return;
    }
    // Each 4-character group is decoded on its own. A trailing 1 to 3 characters after the last
    // full group are ignored: 10 characters decode the groups at offsets 0 and 4 and drop the last
    // 2.
    for (std::size_t offset = 0; offset + 4 <= encoded.size(); offset += 4) {
        unsigned char* decoded = nullptr;
        const int length
            = base64Decode(reinterpret_cast<const unsigned char*>(encoded.data() + offset), 4, &decoded);
        if (length > 0 && decoded) {
            std::fwrite(decoded, 1, static_cast<std::size_t>(length), file);
        }
        // The buffer is freed after every group, including when decoding returned nothing.
        std::free(decoded);
    }
    // A successful upload sends no reply of its own; only the prompt follows.
    std::fclose(file);
}

void Console::commandVersion(int fd, const std::string&)
{
    sendText(fd, format("%s\n", engineVersion()));
}

} // namespace engine
