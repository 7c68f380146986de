// Frame pacing of the game as it starts: the real start-up (storefront,
// settings, window, loading scene, the splash, then the title with nobody at
// the keys), paced by the run loop. After 120 warm-up frames it records the time
// between successive frames for 600 frames and the process's CPU time over
// them, then closes the window and prints
//   frame_pacing frames=600 median_ms=M p99_ms=P max_ms=X cpu_percent=C fill_screens=F
// where cpu_percent is CPU time over wall time (100 = one busy core) and
// fill_screens the pixels drawn per frame (fragments that reached the colour
// buffer, counted by an occlusion query) in window areas. With the argument
// "empty" the first scene is an empty layer instead, which leaves the run
// loop's own cost (the game's frames under a software renderer are mostly
// drawing); with "versus" a versus round for two players in the first arena
// starts as soon as the title shows, and the warm-up counts from there.
// Needs a display: run under xvfb-run without one. Settings go to a fresh
// temporary folder, never a player's own.
#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Layer.h"
#include "engine/window/GLViewImpl.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/frontend/dzLoadingScene.h"
#include "game/frontend/dzStartGame.h"
#include "game/frontend/dzTitleScreen.h"
#include "platform/MonotonicClock.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return static_cast<double>(platform::MonotonicClock::shared().now()) * 1e-9;
}

enum class Stage { Title, Empty, Versus };

bool titleShows()
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return false;
    }
    for (const engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<const dzTitleScreen*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

// Counts the fragments each frame draws. Each frame's query ends when the
// next frame starts and is read a frame later still, after the swap in
// between has sent it to the rasteriser: reading it at once would have a
// threaded software rasteriser flush and wait for a scene of its own every
// frame, a cost the game does not have.
class FillCounter {
public:
    void nextFrame(bool measured)
    {
        if (!GLEW_VERSION_1_5) {
            return;
        }
        if (_queries[0] == 0) {
            glGenQueries(2, _queries);
        }
        endQuery();
        readEnded(_current ^ 1);
        _current ^= 1;
        glBeginQuery(GL_SAMPLES_PASSED, _queries[_current]);
        _running = true;
        _runningMeasured = measured;
    }

    // Ends the running query and reads what is still unread.
    void finish()
    {
        if (!GLEW_VERSION_1_5 || _queries[0] == 0) {
            return;
        }
        endQuery();
        readEnded(_current ^ 1);
        readEnded(_current);
    }

    double total = 0.0;
    int frames = 0;

private:
    void endQuery()
    {
        if (_running) {
            glEndQuery(GL_SAMPLES_PASSED);
            _endedMeasured[_current] = _runningMeasured;
            _running = false;
        }
    }
    void readEnded(int index)
    {
        if (!_endedMeasured[index]) {
            return;
        }
        GLuint64 samples = 0;
        glGetQueryObjectui64v(_queries[index], GL_QUERY_RESULT, &samples);
        total += static_cast<double>(samples);
        ++frames;
        _endedMeasured[index] = false;
    }

    GLuint _queries[2] = { 0, 0 };
    int _current = 0;
    bool _running = false;
    bool _runningMeasured = false;
    // Per query: ended over a measured frame and not yet read.
    bool _endedMeasured[2] = { false, false };
};

// Counts the frames through the per-frame service callback and closes the
// window after the measured ones.
class PacingDelegate : public AppDelegate {
public:
    explicit PacingDelegate(Stage stage)
        : AppDelegate([stage]() -> engine::Node* {
            return stage == Stage::Empty ? static_cast<engine::Node*>(engine::Layer::create())
                                         : dzLoadingScene::create();
        })
        , _stage(stage)
    {
    }

    void updateServices(float dt) override
    {
        AppDelegate::updateServices(dt);
        if (_stage == Stage::Versus && !_roundStarted) {
            if (!titleShows()) {
                return;
            }
            _roundStarted = dzStartGame(0, kDzGameModeVersus, kDzGameSubModeVersusButtons, 3);
            if (!_roundStarted) {
                std::fprintf(stderr, "frame_pacing: the versus round cannot be started\n");
                std::exit(1);
            }
        }
        const double now = wallSeconds();
        fill.nextFrame(_frames >= kWarmUpFrames && _frames < kWarmUpFrames + kMeasuredFrames);
        if (_frames == kWarmUpFrames) {
            _cpuStart = processCpuSeconds();
            _wallStart = now;
        } else if (_frames > kWarmUpFrames) {
            intervals.push_back((now - _last) * 1000.0);
        }
        _last = now;
        if (++_frames == kWarmUpFrames + kMeasuredFrames + 1) {
            cpuPercent = 100.0 * (processCpuSeconds() - _cpuStart) / (now - _wallStart);
            fill.finish();
            auto* view = static_cast<engine::GLViewImpl*>(engine::Director::getInstance()->getOpenGLView());
            int width = 0;
            int height = 0;
            glfwGetFramebufferSize(view->getWindow(), &width, &height);
            windowPixels = static_cast<double>(width) * static_cast<double>(height);
            glfwSetWindowShouldClose(view->getWindow(), GLFW_TRUE);
        }
    }

    std::vector<double> intervals;
    double cpuPercent = 0.0;
    double windowPixels = 0.0;
    FillCounter fill;

private:
    Stage _stage;
    bool _roundStarted = false;
    int _frames = 0;
    double _last = 0.0;
    double _cpuStart = 0.0;
    double _wallStart = 0.0;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";
    const Stage stage = argument == "empty" ? Stage::Empty : argument == "versus" ? Stage::Versus : Stage::Title;
    if (!argument.empty() && stage == Stage::Title) {
        std::fprintf(stderr, "usage: frame_pacing [empty|versus]\n");
        return 2;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tovsholt-frame-pacing";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // Windowed, so the measure does not depend on the screen's size.
    std::FILE* defaults = std::fopen((data / "defaults.sav").c_str(), "w");
    if (defaults != nullptr) {
        std::fputs("{\"fullscreenOn\":false}\n", defaults);
        std::fclose(defaults);
    }
    setenv("TOVSHOLT_DATA_DIR", data.c_str(), 1);
    const std::string resources = std::string(TOVSHOLT_RESOURCES_DIR) + "/";
    engine::FileUtils::getInstance()->setSearchPaths({ resources, resources + "balancing/" });

    PacingDelegate app(stage);
    app.run();
    std::filesystem::remove_all(data);
    if (app.intervals.size() != static_cast<std::size_t>(kMeasuredFrames)) {
        std::fprintf(stderr, "frame_pacing: only %zu frames measured\n", app.intervals.size());
        return 1;
    }
    std::printf("frame_pacing%s frames=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_percent=%.1f "
                "fill_screens=%.2f\n",
        argument.empty() ? "" : (" " + argument).c_str(), kMeasuredFrames, percentile(app.intervals, 0.5),
        percentile(app.intervals, 0.99), *std::max_element(app.intervals.begin(), app.intervals.end()),
        app.cpuPercent, app.fill.frames > 0 && app.windowPixels > 0.0 ? app.fill.total / app.fill.frames / app.windowPixels : 0.0);
    return 0;
}
