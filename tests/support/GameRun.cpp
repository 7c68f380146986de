/*
 * Starts a private Xvfb server, opens a connection to its display and forks the game onto that
 * display with its output going to a log file; the destructor stops these in reverse order. Tests
 * find the game's window by title, read its pixels back through XGetImage as 8-bit channels, and
 * send it synthetic key, motion and button events with XSendEvent. Waiting is done by polling:
 * waitFor checks a condition every 50 ms and calls running(), which reaps the child and records
 * its exit code for waitForExit and the destructor. The public pixel and input calls do nothing or
 * report failure until a window has been found.
 */
#include "tests/support/GameRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tvtest {

namespace {

using Clock = std::chrono::steady_clock;

// Interval between checks in waitFor.
constexpr auto kPoll = std::chrono::milliseconds(50);

// The byte of a pixel value under a channel mask (24-bit TrueColor and alike).
int channel(unsigned long value, unsigned long mask)
{
    // A zero mask means the visual has no such channel; it reads as 0 and also keeps the shift
    // loop below from running forever.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long bits = mask >> shift;
    // Scales the field to 0..255: mask 0xff00 gives shift 8 and bits 0xff, so value 0x12ab34
    // yields 0xab = 171; a 5-bit field of 31 gives 31 * 255 / 31 = 255.
    return static_cast<int>(((value >> shift) & bits) * 255 / bits);
}

bool near(const GameRun::Rgb& seen, const GameRun::Rgb& colour, int tolerance)
{
    for (int i = 0; i < 3; ++i) {
        // Every channel must be within the tolerance on its own, so an unreadable {-1, -1, -1}
        // only matches colours within the tolerance of -1.
        if (std::abs(seen[i] - colour[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

GameRun::GameRun(const std::string& executable, const std::string& workDir, const std::string& dataDir,
    const std::string& logPath, const Environment& environment)
    : _logPath(logPath)
{
    // On failure _display stays null, so started() reports false; the destructor still stops any
    // server that was forked.
    const int number = startServer();
    if (number < 0) {
        return;
    }
    const std::string display = ":" + std::to_string(number);
    _display = XOpenDisplay(display.c_str());
    if (!_display) {
        return;
    }
    _pid = fork();
    if (_pid == 0) {
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 from the child shows up through running() as the game's exit code when the log
        // cannot be opened or the work folder entered.
        if (out < 0 || chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        // Both streams go to the log file that log() reads back.
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("TOVSHOLT_DATA_DIR", dataDir.c_str(), 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
#ifdef TOVSHOLT_GL_DRIVER_PRELOAD
        // Ahead of a shared sanitizer runtime (gcc's), which then must not insist on coming first.
        setenv("LD_PRELOAD", TOVSHOLT_GL_DRIVER_PRELOAD, 1);
        // Appends to any existing options; when none are set the value starts with ':'.
        const char* asanOptions = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS",
            (std::string(asanOptions != nullptr ? asanOptions : "") + ":verify_asan_link_order=0").c_str(), 1);
#endif
        // The caller's variables are set last, so they override everything above, DISPLAY
        // included.
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // The game gets no arguments besides its own path; execl returns only on failure.
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameRun::~GameRun()
{
    // A game whose exit code is already recorded has been reaped and is not signalled again.
    if (_pid > 0 && !_exitCode) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    // The connection closes before its server is terminated.
    if (_display) {
        XCloseDisplay(_display);
    }
    if (_server > 0) {
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }
}

int GameRun::startServer()
{
    // This pipe's write end is handed to Xvfb through -displayfd; the name hides the channel()
    // helper inside this method.
    int channel[2];
    if (pipe(channel) != 0) {
        return -1;
    }
    _server = fork();
    if (_server == 0) {
        close(channel[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the write end closed here, read() sees end of file when Xvfb exits without writing.
    close(channel[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait { channel[0], POLLIN, 0 };
    char c = 0;
    // One byte at a time until a newline, end of file, a read error, 20 s without data, or a
    // failed fork (_server is -1). When Xvfb writes "3\n", number becomes "3" and the method
    // returns 3.
    while (_server > 0 && poll(&wait, 1, 20000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(channel[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

bool GameRun::running()
{
    // The exit code is kept once recorded, because the reaped child cannot be waited for again.
    if (_exitCode) {
        return false;
    }
    int status = 0;
    if (_pid > 0 && waitpid(_pid, &status, WNOHANG) == _pid) {
        // A signal death is coded as 128 plus the signal, so SIGKILL (9) gives 137.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return _pid > 0;
}

unsigned long GameRun::findWindow(unsigned long parent, const std::string& title) const
{
    char* name = nullptr;
    // Titles are compared exactly, and a window is checked before its children.
    if (XFetchName(_display, parent, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return parent;
        }
    }
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(_display, parent, &root, &up, &children, &count)) {
        // Depth-first, stopping at the first match; 0 means none in this subtree.
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = findWindow(children[i], title);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

bool GameRun::waitForWindow(const std::string& title, double seconds)
{
    return waitFor(
        [this, &title] {
            // The whole tree is searched on each poll, so _window is left holding whatever the
            // last poll found, 0 included.
            _window = findWindow(DefaultRootWindow(_display), title);
            XWindowAttributes attributes {};
            // The window must be mapped and viewable, not merely exist.
            return _window != 0 && XGetWindowAttributes(_display, _window, &attributes)
                && attributes.map_state == IsViewable;
        },
        seconds);
}

bool GameRun::waitFor(const std::function<bool()>& condition, double seconds)
{
    // The deadline is fixed once, so time spent inside condition() counts against it.
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        if (!running()) {
            // When the game has ended, one last check, since its final state may already satisfy
            // the condition.
            return condition();
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

GameRun::Rgb GameRun::pixel(int x, int y) const
{
    if (!_window) {
        return { -1, -1, -1 };
    }
    XImage* image = XGetImage(_display, _window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return { -1, -1, -1 };
    }
    // The raw pixel value is split into channels by the image's own masks.
    const unsigned long value = XGetPixel(image, 0, 0);
    const Rgb colour { channel(value, image->red_mask), channel(value, image->green_mask),
        channel(value, image->blue_mask) };
    XDestroyImage(image);
    return colour;
}

bool GameRun::showsAround(int x, int y, const Rgb& colour, int radius, int tolerance) const
{
    // Keyed by raw pixel value, so only exactly equal pixels are counted together.
    std::map<unsigned long, int> counts;
    Rgb seen { -1, -1, -1 };
    const bool read = readAround(x, y, radius, [&](XImage* image, int side) {
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                ++counts[XGetPixel(image, column, row)];
            }
        }
        // Never empty, since the square has at least one pixel; on a tie, max_element keeps the
        // first, i.e. the smallest pixel value.
        const auto commonest = std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        seen = { channel(commonest->first, image->red_mask), channel(commonest->first, image->green_mask),
            channel(commonest->first, image->blue_mask) };
    });
    // When the read fails, seen stays {-1, -1, -1}, but read is already false.
    return read && near(seen, colour, tolerance);
}

int GameRun::countAround(int x, int y, const Rgb& colour, int radius, int tolerance) const
{
    int count = 0;
    readAround(x, y, radius, [&](XImage* image, int side) {
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                const unsigned long value = XGetPixel(image, column, row);
                const Rgb seen { channel(value, image->red_mask), channel(value, image->green_mask),
                    channel(value, image->blue_mask) };
                count += near(seen, colour, tolerance) ? 1 : 0;
            }
        }
    });
    return count;
}

bool GameRun::readAround(int x, int y, int radius, const std::function<void(XImage*, int)>& use) const
{
    if (!_window) {
        return false;
    }
    // Radius 8 gives a 17 x 17 square whose corner is (x - 8, y - 8).
    const int side = 2 * radius + 1;
    XImage* image = XGetImage(_display, _window, x - radius, y - radius, side, side, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    // The image lives only during this call and is freed right after it.
    use(image, side);
    XDestroyImage(image);
    return true;
}

bool GameRun::screenshot(const std::string& path) const
{
    XWindowAttributes attributes {};
    if (!_window || !XGetWindowAttributes(_display, _window, &attributes)) {
        return false;
    }
    XImage* image = XGetImage(_display, _window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<size_t>(attributes.width * attributes.height * 3));
    for (int row = 0; row < attributes.height; ++row) {
        for (int column = 0; column < attributes.width; ++column) {
            const unsigned long value = XGetPixel(image, column, row);
            rgb.push_back(static_cast<unsigned char>(channel(value, image->red_mask)));
            rgb.push_back(static_cast<unsigned char>(channel(value, image->green_mask)));
            rgb.push_back(static_cast<unsigned char>(channel(value, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    // libpng's simplified API; a row stride of 0 means tightly packed rows of width * 3 bytes,
    // matching how rgb was filled.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(attributes.width);
    png.height = static_cast<png_uint_32>(attributes.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

void GameRun::key(unsigned long keysym, bool pressed)
{
    if (!_window) {
        return;
    }
    XKeyEvent event {};
    event.type = pressed ? KeyPress : KeyRelease;
    event.display = _display;
    event.window = _window;
    event.root = DefaultRootWindow(_display);
    event.subwindow = None;
    // Each event is stamped 100 later than the one before, so timestamps always increase.
    event.time = _time += 100;
    event.same_screen = True;
    // Maps the keysym to a keycode through the server's current keyboard mapping.
    event.keycode = XKeysymToKeycode(_display, keysym);
    XSendEvent(_display, _window, True, pressed ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    XFlush(_display);
    // Gives the game a few frames to take the event in.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameRun::tapKey(unsigned long keysym)
{
    key(keysym, true);
    key(keysym, false);
}

void GameRun::moveMouse(int x, int y)
{
    if (!_window) {
        return;
    }
    XMotionEvent event {};
    event.type = MotionNotify;
    event.display = _display;
    event.window = _window;
    event.root = DefaultRootWindow(_display);
    event.time = _time += 100;
    event.x = x;
    event.y = y;
    event.same_screen = True;
    XSendEvent(_display, _window, True, PointerMotionMask, reinterpret_cast<XEvent*>(&event));
    XFlush(_display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void GameRun::pressButton(int x, int y, unsigned int button)
{
    // Press first, then release, with a 100 ms pause after each.
    for (const bool pressed : { true, false }) {
        XButtonEvent event {};
        event.type = pressed ? ButtonPress : ButtonRelease;
        event.display = _display;
        event.window = _window;
        event.root = DefaultRootWindow(_display);
        event.time = _time += 100;
        event.x = x;
        event.y = y;
        event.button = button;
        event.same_screen = True;
        XSendEvent(_display, _window, True, pressed ? ButtonPressMask : ButtonReleaseMask,
            reinterpret_cast<XEvent*>(&event));
        XFlush(_display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void GameRun::click(int x, int y)
{
    moveMouse(x, y);
    // Checked here because pressButton itself does not check for a window.
    if (_window) {
        pressButton(x, y, Button1);
    }
}

void GameRun::wheel(int x, int y, int notches)
{
    moveMouse(x, y);
    if (!_window) {
        return;
    }
    // X reports a wheel notch as a click of button 4 (away from the user) or 5.
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        pressButton(x, y, notches > 0 ? Button4 : Button5);
    }
}

std::optional<int> GameRun::waitForExit(double seconds)
{
    // The condition is never true, so this runs until the deadline or the game's end, and the
    // result stays empty while the game still runs.
    waitFor([] { return false; }, seconds);
    return _exitCode;
}

std::string GameRun::log() const
{
    // The file is read afresh on each call, so later calls also see output written since.
    std::ifstream file(_logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace tvtest
