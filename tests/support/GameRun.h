#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;
struct _XImage;

namespace tvtest {

// The real game, started as its own process on a display of its own (a
// private Xvfb server of 1280 x 1024, so runs in parallel never cover each
// other's windows) and driven as a player would: key events sent to its
// window, pixels read back from the screen, its log (the game's standard
// output and error) read from a file.
//
// The game is started in `workDir` (where it finds Resources/) with
// TOVSHOLT_DATA_DIR set to `dataDir` and the `environment` variables set;
// the game, when still running, and the
// server are stopped when the run is destroyed. Window coordinates are pixels
// from the top left.
class GameRun {
public:
    using Rgb = std::array<int, 3>;
    using Environment = std::vector<std::pair<std::string, std::string>>;

    GameRun(const std::string& executable, const std::string& workDir, const std::string& dataDir,
        const std::string& logPath, const Environment& environment = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // False when the server, the display or the game could not be started.
    bool started() const { return _display != nullptr && _pid > 0; }

    // Waits for the window titled `title`; false after `seconds`.
    bool waitForWindow(const std::string& title, double seconds);
    // Polls the condition every 50 ms; false after `seconds` or when the game has ended.
    bool waitFor(const std::function<bool()>& condition, double seconds);

    // The colour at a window pixel, {-1, -1, -1} when it cannot be read.
    Rgb pixel(int x, int y) const;
    // Whether the commonest colour of the (2r+1)-square around the point lies
    // within `tolerance` of the colour in each channel (so text drawn over a
    // plain surface does not hide it).
    bool showsAround(int x, int y, const Rgb& colour, int radius = 8, int tolerance = 12) const;
    // How many pixels of the (2r+1)-square around the point lie within
    // `tolerance` of the colour in each channel (for thin shapes such as text).
    int countAround(int x, int y, const Rgb& colour, int radius, int tolerance = 12) const;
    // Writes the window as a PNG file; false when it cannot.
    bool screenshot(const std::string& path) const;

    // A key (an X keysym such as XK_Return) going down or up.
    void key(unsigned long keysym, bool pressed);
    void tapKey(unsigned long keysym);
    // The pointer moved to a window pixel; then the left button pressed and released there.
    void moveMouse(int x, int y);
    void click(int x, int y);
    // The pointer moved to a window pixel, then the wheel turned by `notches`:
    // positive away from the user (up), negative towards.
    void wheel(int x, int y, int notches);

    // The exit code once the process has ended, waiting up to `seconds`.
    std::optional<int> waitForExit(double seconds);
    // What the game has written so far.
    std::string log() const;

private:
    // The button pressed and released at a window pixel.
    void pressButton(int x, int y, unsigned int button);
    // The number of a new server's display, or -1.
    int startServer();
    unsigned long findWindow(unsigned long parent, const std::string& title) const;
    // Reads the (2r+1)-square around a window pixel and hands it, with its side, to `use`; false when it cannot.
    bool readAround(int x, int y, int radius, const std::function<void(_XImage*, int)>& use) const;
    bool running();

    pid_t _server = -1;
    Display* _display = nullptr;
    unsigned long _window = 0;
    pid_t _pid = -1;
    std::optional<int> _exitCode;
    std::string _logPath;
    unsigned long _time = 1000;
};

} // namespace tvtest
