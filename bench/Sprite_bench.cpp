// Sprite storm: N bouncing 16 x 16 sprites drawn through the real frame path
// (director, scene, sprites, renderer), either as plain Sprite nodes or inside
// SpriteBatchNodes, and the same frames drawn by a plain GL program the way the
// renderer draws (bench/SpriteStormReference.h). The workload
// (bench/SpriteStormWorkload.h) is fixed so that other 2D libraries can run it
// on the same machine and compare frames pixel for pixel: 30 warm-up frames,
// then 300 measured ones; after frame 330 the picture is read back and a line
//   # engine CONFIG frame-check: non_background_px=N/614400 mean_rgb=(r,g,b)
// printed. One line per configuration and N:
//   engine CONFIG N frames median_total_ms p90_total_ms median_submit_ms draw_calls allocations_per_frame own_cpu_ns_per_sprite
// and "reference gl ..." with the same columns. "submit" runs from the frame's
// start to just before the buffer swap, "total" to after the swap and glFinish.
// own_cpu_ns_per_sprite is the median main-thread CPU time from the frame's
// start to the first vertex upload of a draw (the driver left out), divided by
// N; a line
//   # engine CONFIG N own-cpu-phases ns/sprite: update=U visit=V render=R
// splits it at the director's after-update and after-visit events.
// Allocations count global operator new calls and node-heap blocks.
// Needs a display: run under xvfb-run without one. Optional arguments: CONFIG
// ("sprites", "batch" or "reference"), N and the number of measured frames,
// to run only those (for profiling; see bench/SpriteStormMeter.h for callgrind).
#include "bench/SpriteStormMeter.h"
#include "bench/SpriteStormReference.h"
#include "bench/SpriteStormWorkload.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/NodeHeap.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteBatchNode.h"
#include "engine/window/GLView.h"
#include "platform/FrameClock.h"
#include "tests/support/CountingNew.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The program's glClear, the engine's and the reference's alike: the driver's
// clear falls inside the frame's own work, so its CPU time is reported to the
// meter, which leaves it out. The driver's own glClear is found behind this one.
extern "C" void GLAPIENTRY glClear(GLbitfield mask)
{
    using ClearFunction = void(GLAPIENTRY*)(GLbitfield);
    static const ClearFunction driverClear = [] {
        auto* found = reinterpret_cast<ClearFunction>(dlsym(RTLD_NEXT, "glClear"));
        if (!found) {
            std::fprintf(stderr, "sprite_storm: the driver's glClear is not found; frames are not cleared\n");
        }
        return found;
    }();
    if (!driverClear) {
        return;
    }
    storm::FrameMeter* meter = storm::FrameMeter::active();
    if (!meter) {
        driverClear(mask);
        return;
    }
    const int64_t start = storm::threadCpuNanoseconds();
    driverClear(mask);
    meter->addDriverTime(storm::threadCpuNanoseconds() - start);
}

namespace {

using namespace engine;
using storm::HEIGHT;
using storm::WIDTH;

constexpr int WARM_UP_FRAMES = 30;
constexpr int MEASURED_FRAMES = 300;
// At most this many frames of a new scene pass before its storm moves.
constexpr int STARTING_FRAMES = 5;

// Nodes come from the node heap, which global operator new does not see.
unsigned long long allocationCount()
{
    return static_cast<unsigned long long>(tvtest::newCalls.load(std::memory_order_relaxed))
        + nodeheap::blocksHandedOut();
}

// The meter of the running configuration, told by the vertex-upload hook that
// the frame's own work has ended.
storm::FrameMeter* g_meter = nullptr;
PFNGLBUFFERSUBDATAPROC g_bufferSubData = nullptr;

void GLAPIENTRY meteredBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    if (g_meter) {
        g_meter->markOwnWorkEnd();
    }
    g_bufferSubData(target, offset, size, data);
}

// Advances one tick (1/60 s) per frame, so every frame has the same time step.
class StepClock : public platform::FrameClock {
public:
    int64_t frequency() const override { return 60; }
    int64_t now() const override { return _now; }
    void waitUntil(int64_t) override { }
    void advance() { ++_now; }

private:
    int64_t _now = 1;
};

// Moves the sprites every frame through the scheduler. A sprite's anchor is its
// top-left corner, so its position is the workload's corner in y-up points.
class Storm : public Node {
public:
    static Storm* create(int n)
    {
        auto* storm = new Storm(n);
        storm->autorelease();
        return storm;
    }

    // Not retained: the scene holds the sprites.
    void add(Sprite* sprite)
    {
        sprite->setAnchorPoint(Vec2(0.0f, 1.0f));
        _sprites.push_back(sprite);
        place(_sprites.size() - 1);
    }

    void update(float) override
    {
        for (std::size_t i = 0; i < _sprites.size(); ++i) {
            _workload.step(i);
            place(i);
        }
        ++_steps;
    }

    // Frames moved so far; the first frames of a new scene do not move it.
    int steps() const { return _steps; }

private:
    explicit Storm(int n)
        : _workload(n)
    {
        _sprites.reserve(static_cast<std::size_t>(n));
    }

    void place(std::size_t i) { _sprites[i]->setPosition(Vec2(_workload.x[i], HEIGHT - _workload.y[i])); }

    storm::Workload _workload;
    std::vector<Sprite*> _sprites;
    int _steps = 0;
};

// The bench window as the director's view; ends the submission when the swap
// starts and reads the frame back first when asked to.
class BenchView : public GLView {
public:
    explicit BenchView(GLFWwindow* window)
        : _window(window)
        , _readBack(static_cast<std::size_t>(WIDTH * HEIGHT * 4))
    {
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override
    {
        if (meter) {
            meter->markSubmitEnd();
        }
        if (frameCheckLabel && checkedStorm && checkedStorm->steps() == storm::CHECKED_FRAME) {
            storm::printFrameCheck(frameCheckLabel, _readBack);
            frameCheckLabel = nullptr;
        }
        glfwSwapBuffers(_window);
    }
    void setIMEKeyboardState(bool) override { }
    bool windowShouldClose() override { return false; }
    void pollEvents() override { }

    storm::FrameMeter* meter = nullptr;
    // Checks the frame in which the storm makes its CHECKED_FRAME-th step.
    const Storm* checkedStorm = nullptr;
    const char* frameCheckLabel = nullptr;

private:
    GLFWwindow* _window;
    std::vector<unsigned char> _readBack;
};

Texture2D* makeTexture()
{
    const std::vector<unsigned char> pixels = storm::texturePixels();
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
        storm::TEXTURE_SIZE, storm::TEXTURE_SIZE, Size(storm::TEXTURE_SIZE, storm::TEXTURE_SIZE));
    texture->setAliasTexParameters();
    return texture;
}

// A scene of n sprites, directly under the storm or spread over batch nodes.
Scene* buildScene(Texture2D* texture, int n, bool batched, Storm** stormOut)
{
    Scene* scene = Scene::create();
    Storm* storm = Storm::create(n);
    *stormOut = storm;
    scene->addChild(storm);
    storm->scheduleUpdate();

    const Rect shown(0, 0, storm::SPRITE_SIZE, storm::SPRITE_SIZE);
    SpriteBatchNode* batch = nullptr;
    for (int i = 0; i < n; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture, shown);
        storm->add(sprite);
        if (!batched) {
            storm->addChild(sprite);
            continue;
        }
        if (!batch || batch->getChildrenCount() == TextureAtlas::MAX_CAPACITY) {
            batch = SpriteBatchNode::createWithTexture(texture, std::min(n - i, TextureAtlas::MAX_CAPACITY));
            storm->addChild(batch);
        }
        batch->addChild(sprite);
    }
    return scene;
}

void runStorm(Director* director, BenchView* view, StepClock* clock, Texture2D* texture, const std::string& config,
    int n, int measuredFrames)
{
    Storm* storm = nullptr;
    Scene* scene = buildScene(texture, n, config == "batch", &storm);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }

    const std::string who = "engine " + config;
    storm::FrameMeter meter(measuredFrames);
    g_meter = &meter;
    view->meter = &meter;
    view->checkedStorm = storm;
    view->frameCheckLabel = who.c_str();
    unsigned long long allocations = 0;
    int drawCalls = 0;
    // Frames are counted by the storm's steps: the frames that start a scene
    // (no time step yet, or the storm not yet running) move nothing.
    const int frames = WARM_UP_FRAMES + measuredFrames;
    for (int loop = 0; storm->steps() < frames && loop < frames + STARTING_FRAMES; ++loop) {
        const bool measured = storm->steps() >= WARM_UP_FRAMES;
        const unsigned long long allocationsBefore = allocationCount();
        meter.beginFrame(measured);
        clock->advance();
        director->mainLoop();
        glFinish();
        meter.endFrame();
        if (measured) {
            allocations += allocationCount() - allocationsBefore;
            drawCalls = director->getRenderer()->getDrawnBatches();
        }
    }
    g_meter = nullptr;
    view->meter = nullptr;
    view->checkedStorm = nullptr;
    view->frameCheckLabel = nullptr;
    meter.print(who.c_str(), n, drawCalls, static_cast<double>(allocations) / std::max(1, measuredFrames));
}

void runReference(GLFWwindow* window, Director* director, Texture2D* texture, int n, int measuredFrames)
{
    const Mat4 projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    storm::ReferenceRun run { window, projection.m, texture->getName(), n, WARM_UP_FRAMES, measuredFrames,
        &allocationCount };
    storm::runPlainGLReference(run);
    // The reference set GL state behind the engine's cache; clearing that
    // cache also resets the director's matrices, the projection among them.
    GL::invalidateStateCache();
    director->setProjection(Director::Projection::_2D);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string onlyConfig = argc > 1 ? argv[1] : "";
    const int onlyN = argc > 2 ? std::atoi(argv[2]) : 0;
    const int measuredFrames = argc > 3 ? std::max(1, std::atoi(argv[3])) : MEASURED_FRAMES;

    if (!glfwInit()) {
        std::fprintf(stderr, "sprite_storm: GLFW cannot start (no display? run under xvfb-run)\n");
        return 1;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(WIDTH, HEIGHT, "sprite_storm", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "sprite_storm: cannot open a %d x %d GL window\n", WIDTH, HEIGHT);
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "sprite_storm: glewInit failed\n");
        return 1;
    }
    while (glGetError() != GL_NO_ERROR) { }
    g_bufferSubData = glBufferSubData;
    glBufferSubData = meteredBufferSubData;

    StepClock clock;
    Director* director = Director::getInstance();
    director->setFrameClock(&clock);
    auto* view = new BenchView(window);
    view->setFrameSize(WIDTH, HEIGHT);
    director->setOpenGLView(view);
    view->release();
    director->setWinSizeInPoints(Size(WIDTH, HEIGHT));
    director->setProjection(Director::Projection::_2D);
    director->startAnimation();
    // The phases of the own work, for the breakdown line.
    EventDispatcher* dispatcher = director->getEventDispatcher();
    auto* afterUpdate = EventListenerCustom::create(Director::EVENT_AFTER_UPDATE, [](EventCustom*) {
        if (g_meter) {
            g_meter->markUpdateEnd();
        }
    });
    auto* afterVisit = EventListenerCustom::create(Director::EVENT_AFTER_VISIT, [](EventCustom*) {
        if (g_meter) {
            g_meter->markVisitEnd();
        }
    });
    dispatcher->addEventListenerWithFixedPriority(afterUpdate, 1);
    dispatcher->addEventListenerWithFixedPriority(afterVisit, 1);
    glClearColor(storm::CLEAR_RGB[0] / 255.0f, storm::CLEAR_RGB[1] / 255.0f, storm::CLEAR_RGB[2] / 255.0f, 1.0f);

    Texture2D* texture = makeTexture();
    for (const char* config : { "sprites", "batch", "reference" }) {
        // A given N is run alone, whether or not it is one of the usual three.
        for (int n : onlyN > 0 ? std::vector<int> { onlyN } : std::vector<int> { 1000, 10000, 50000 }) {
            if (!onlyConfig.empty() && onlyConfig != config) {
                continue;
            }
            if (std::string(config) == "reference") {
                runReference(window, director, texture, n, measuredFrames);
            } else {
                runStorm(director, view, &clock, texture, config, n, measuredFrames);
            }
        }
    }

    texture->release();
    director->end();
    director->mainLoop();
    PoolManager::getInstance()->getCurrentPool()->clear();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
