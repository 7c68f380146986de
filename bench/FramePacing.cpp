// Frame pacing of the game as it starts: the real start-up (storefront,
// settings, window, loading scene, the splash, then the title with nobody at
// the keys), paced by the run loop. After 120 warm-up frames it records the time
// between successive frames for 600 frames and the process's CPU time over
// them, then closes the window and prints
//   frame_pacing frames=600 median_ms=M p99_ms=P max_ms=X cpu_percent=C
// where cpu_percent is CPU time over wall time (100 = one busy core). With the
// argument "empty" the first scene is an empty layer instead, which leaves the
// run loop's own cost (the game's frames under a software renderer are
// mostly drawing).
// Needs a display: run under xvfb-run without one. Settings go to a fresh
// temporary folder, never a player's own.
#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Layer.h"
#include "engine/window/GLViewImpl.h"
#include "game/app/AppDelegate.h"
#include "game/frontend/dzLoadingScene.h"
#include "platform/MonotonicClock.h"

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

// Counts the frames through the per-frame service callback and closes the
// window after the measured ones.
class PacingDelegate : public AppDelegate {
public:
    explicit PacingDelegate(bool empty)
        : AppDelegate([empty]() -> engine::Node* {
            return empty ? static_cast<engine::Node*>(engine::Layer::create()) : dzLoadingScene::create();
        })
    {
    }

    void updateServices(float dt) override
    {
        AppDelegate::updateServices(dt);
        const double now = wallSeconds();
        if (_frames == kWarmUpFrames) {
            _cpuStart = processCpuSeconds();
            _wallStart = now;
        } else if (_frames > kWarmUpFrames) {
            intervals.push_back((now - _last) * 1000.0);
        }
        _last = now;
        if (++_frames == kWarmUpFrames + kMeasuredFrames + 1) {
            cpuPercent = 100.0 * (processCpuSeconds() - _cpuStart) / (now - _wallStart);
            auto* view = static_cast<engine::GLViewImpl*>(engine::Director::getInstance()->getOpenGLView());
            glfwSetWindowShouldClose(view->getWindow(), GLFW_TRUE);
        }
    }

    std::vector<double> intervals;
    double cpuPercent = 0.0;

private:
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
    const bool empty = argc > 1 && std::string(argv[1]) == "empty";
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

    PacingDelegate app(empty);
    app.run();
    std::filesystem::remove_all(data);
    if (app.intervals.size() != static_cast<std::size_t>(kMeasuredFrames)) {
        std::fprintf(stderr, "frame_pacing: only %zu frames measured\n", app.intervals.size());
        return 1;
    }
    std::printf("frame_pacing%s frames=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_percent=%.1f\n",
        empty ? " empty" : "", kMeasuredFrames, percentile(app.intervals, 0.5),
        percentile(app.intervals, 0.99), *std::max_element(app.intervals.begin(), app.intervals.end()),
        app.cpuPercent);
    return 0;
}
