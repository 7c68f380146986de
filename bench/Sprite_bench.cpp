// Sprite storm: N bouncing 16 x 16 sprites drawn through the real frame path
// (director, scene, sprites, renderer), either as plain Sprite nodes or inside
// SpriteBatchNodes. The workload is fixed so that other 2D libraries can run
// the same one on the same machine:
//   960 x 640 hidden window, vsync off; one 64 x 64 RGBA texture made in
//   memory, every sprite showing its top-left 16 x 16, alpha blending, nearest
//   filtering; velocities of 0.5 to 3 points per frame per axis from a seeded
//   generator, bouncing at the window edges; the screen cleared every frame;
//   30 warm-up frames, then 300 measured ones.
// One line per configuration and N:
//   engine CONFIG N frames median_total_ms p90_total_ms median_submit_ms draw_calls allocations_per_frame
// "submit" runs from the frame's start to just before the buffer swap, "total"
// to after the swap and glFinish. Allocations count global operator new calls.
// Needs a display: run under xvfb-run without one. Optional arguments CONFIG
// and N run only that configuration and size.
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/director/Director.h"
#include "engine/window/GLView.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteBatchNode.h"
#include "platform/FrameClock.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::atomic<unsigned long long> g_allocations { 0 };

// Out of line, so that the compiler does not pair an inlined free() with the
// operator new of the caller.
[[gnu::noinline]] void freeMemory(void* memory) noexcept
{
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept
{
    freeMemory(memory);
}

void operator delete[](void* memory) noexcept
{
    freeMemory(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    freeMemory(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    freeMemory(memory);
}

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 960;
constexpr int HEIGHT = 640;
constexpr float SPRITE_SIZE = 16.0f;
constexpr int WARM_UP_FRAMES = 30;
constexpr int MEASURED_FRAMES = 300;
constexpr unsigned SEED = 20261214;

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

// The bench window as the director's view; notes when the swap starts.
class BenchView : public GLView {
public:
    explicit BenchView(GLFWwindow* window)
        : _window(window)
    {
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override
    {
        submitEnd = Clock::now();
        glfwSwapBuffers(_window);
    }
    void setIMEKeyboardState(bool) override { }
    bool windowShouldClose() override { return false; }
    void pollEvents() override { }

    Clock::time_point submitEnd;

private:
    GLFWwindow* _window;
};

// Moves the sprites every frame through the scheduler and bounces them at the
// window edges.
class Storm : public Node {
public:
    static Storm* create()
    {
        auto* storm = new Storm();
        storm->autorelease();
        return storm;
    }

    void add(Sprite* sprite, float vx, float vy)
    {
        _sprites.push_back(sprite);
        _velocities.push_back(Vec2(vx, vy));
    }

    void update(float) override
    {
        constexpr float half = SPRITE_SIZE / 2.0f;
        for (std::size_t i = 0; i < _sprites.size(); ++i) {
            Vec2& velocity = _velocities[i];
            Vec2 position = _sprites[i]->getPosition() + velocity;
            if (position.x < half || position.x > WIDTH - half) {
                velocity.x = -velocity.x;
                position.x = std::clamp(position.x, half, WIDTH - half);
            }
            if (position.y < half || position.y > HEIGHT - half) {
                velocity.y = -velocity.y;
                position.y = std::clamp(position.y, half, HEIGHT - half);
            }
            _sprites[i]->setPosition(position);
        }
    }

private:
    // Not retained: the scene holds the sprites.
    std::vector<Sprite*> _sprites;
    std::vector<Vec2> _velocities;
};

Texture2D* makeTexture()
{
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* pixel = &pixels[static_cast<std::size_t>((y * 64 + x) * 4)];
            pixel[0] = static_cast<unsigned char>(x * 4);
            pixel[1] = static_cast<unsigned char>(y * 4);
            pixel[2] = 200;
            pixel[3] = ((x + y) % 8 == 0) ? 128 : 255;
        }
    }
    auto* texture = new Texture2D();
    texture->setAliasTexParameters();
    texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
        64, 64, Size(64, 64));
    return texture;
}

// A scene of n sprites, directly under the storm or spread over batch nodes.
Scene* buildScene(Texture2D* texture, int n, bool batched)
{
    Scene* scene = Scene::create();
    Storm* storm = Storm::create();
    scene->addChild(storm);
    storm->scheduleUpdate();

    std::mt19937 random(SEED);
    std::uniform_real_distribution<float> speed(0.5f, 3.0f);
    std::uniform_real_distribution<float> x(SPRITE_SIZE / 2, WIDTH - SPRITE_SIZE / 2);
    std::uniform_real_distribution<float> y(SPRITE_SIZE / 2, HEIGHT - SPRITE_SIZE / 2);
    std::bernoulli_distribution negative(0.5);

    SpriteBatchNode* batch = nullptr;
    for (int i = 0; i < n; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, SPRITE_SIZE, SPRITE_SIZE));
        sprite->setPosition(Vec2(x(random), y(random)));
        const float vx = negative(random) ? -speed(random) : speed(random);
        const float vy = negative(random) ? -speed(random) : speed(random);
        storm->add(sprite, vx, vy);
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

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void runStorm(Director* director, BenchView* view, StepClock* clock, Texture2D* texture, const char* config,
    int n, bool batched)
{
    Scene* scene = buildScene(texture, n, batched);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }

    std::vector<double> total;
    std::vector<double> submit;
    total.reserve(MEASURED_FRAMES);
    submit.reserve(MEASURED_FRAMES);
    unsigned long long allocations = 0;
    int drawCalls = 0;
    for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
        const bool measured = frame >= WARM_UP_FRAMES;
        const unsigned long long allocationsBefore = g_allocations.load(std::memory_order_relaxed);
        const Clock::time_point start = Clock::now();
        clock->advance();
        director->mainLoop();
        glFinish();
        const Clock::time_point end = Clock::now();
        if (measured) {
            allocations += g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
            total.push_back(milliseconds(end - start));
            submit.push_back(milliseconds(view->submitEnd - start));
            drawCalls = director->getRenderer()->getDrawnBatches();
        }
    }
    std::printf("engine %s %d %d %.3f %.3f %.3f %d %.2f\n", config, n, MEASURED_FRAMES, percentile(total, 0.5),
        percentile(total, 0.9), percentile(submit, 0.5), drawCalls,
        static_cast<double>(allocations) / MEASURED_FRAMES);
    std::fflush(stdout);
}

} // namespace

// Arguments, both optional: a configuration ("sprites" or "batch") and an N,
// to run only those (for profiling).
int main(int argc, char** argv)
{
    const std::string onlyConfig = argc > 1 ? argv[1] : "";
    const int onlyN = argc > 2 ? std::atoi(argv[2]) : 0;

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

    Texture2D* texture = makeTexture();
    for (const auto& [config, batched] : { std::pair { "sprites", false }, std::pair { "batch", true } }) {
        for (int n : { 1000, 10000, 50000 }) {
            if ((!onlyConfig.empty() && onlyConfig != config) || (onlyN != 0 && onlyN != n)) {
                continue;
            }
            runStorm(director, view, &clock, texture, config, n, batched);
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
