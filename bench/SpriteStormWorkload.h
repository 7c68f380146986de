#pragma once

// The sprite storm's workload, shared by the engine run and the plain GL
// reference so that both draw the same frames, pixel for pixel, as other 2D
// libraries running it do:
//   960 x 640 window, clear colour (20, 24, 32); a 64 x 64 RGBA texture made in
//   memory, each sprite showing its top-left 16 x 16 at 16 x 16 points with
//   alpha blending and nearest filtering; positions and velocities from a
//   splitmix64 source seeded with 0x5EED5EED; sprites bounce at the window
//   edges; drawn in creation order.
// Positions are top-left corners measured from the window's top-left, y down.

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace storm {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 640;
constexpr float SPRITE_SIZE = 16.0f;
constexpr int TEXTURE_SIZE = 64;
constexpr float MAX_X = WIDTH - SPRITE_SIZE;
constexpr float MAX_Y = HEIGHT - SPRITE_SIZE;
constexpr unsigned char CLEAR_RGB[3] = { 20, 24, 32 };
constexpr uint64_t SEED = 0x5EED5EED;
// The frame after which the picture is read back and checked.
constexpr int CHECKED_FRAME = 330;

class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed)
        : _state(seed)
    {
    }

    uint64_t next()
    {
        _state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // lo + (hi - lo) * (24 random bits) / 2^24.
    float uniform(float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / 16777216.0f;
    }

private:
    uint64_t _state;
};

// Positions and velocities of every sprite, one array per field.
struct Workload {
    std::vector<float> x, y, vx, vy;

    explicit Workload(int n)
    {
        const auto size = static_cast<std::size_t>(n);
        x.reserve(size);
        y.reserve(size);
        vx.reserve(size);
        vy.reserve(size);
        SplitMix64 random(SEED);
        for (int i = 0; i < n; ++i) {
            x.push_back(random.uniform(0.0f, MAX_X));
            y.push_back(random.uniform(0.0f, MAX_Y));
            const float signX = (random.next() & 1) ? 1.0f : -1.0f;
            const float signY = (random.next() & 1) ? 1.0f : -1.0f;
            vx.push_back(signX * random.uniform(0.5f, 3.0f));
            vy.push_back(signY * random.uniform(0.5f, 3.0f));
        }
    }

    std::size_t size() const { return x.size(); }

    // One frame's move of sprite i, bouncing off the edges.
    void step(std::size_t i)
    {
        bounce(x[i], vx[i], MAX_X);
        bounce(y[i], vy[i], MAX_Y);
    }

private:
    static void bounce(float& position, float& velocity, float limit)
    {
        position += velocity;
        if (position < 0.0f) {
            position = -position;
            velocity = -velocity;
        } else if (position > limit) {
            position = 2.0f * limit - position;
            velocity = -velocity;
        }
    }
};

// RGBA rows from the top: (255 - 2x, 96 + 2y, 64 + x + y, a), a = 255 at least
// four pixels in from the border and 64 x that distance nearer to it.
inline std::vector<unsigned char> texturePixels()
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(TEXTURE_SIZE * TEXTURE_SIZE * 4));
    for (int y = 0; y < TEXTURE_SIZE; ++y) {
        for (int x = 0; x < TEXTURE_SIZE; ++x) {
            const int d = std::min({ x, y, TEXTURE_SIZE - 1 - x, TEXTURE_SIZE - 1 - y });
            unsigned char* pixel = &pixels[static_cast<std::size_t>((y * TEXTURE_SIZE + x) * 4)];
            pixel[0] = static_cast<unsigned char>(255 - 2 * x);
            pixel[1] = static_cast<unsigned char>(96 + 2 * y);
            pixel[2] = static_cast<unsigned char>(64 + x + y);
            pixel[3] = static_cast<unsigned char>(d >= 4 ? 255 : 64 * d);
        }
    }
    return pixels;
}

// Reads the frame being drawn (before the swap) into `pixels`, which holds
// WIDTH x HEIGHT x 4 bytes, and prints how many pixels differ from the clear
// colour and the mean colour over the whole frame.
inline void printFrameCheck(const char* who, std::vector<unsigned char>& pixels)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    long changed = 0;
    double sum[3] = { 0, 0, 0 };
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned char* p = &pixels[i];
        if (p[0] != CLEAR_RGB[0] || p[1] != CLEAR_RGB[1] || p[2] != CLEAR_RGB[2]) {
            ++changed;
        }
        for (int c = 0; c < 3; ++c) {
            sum[c] += p[c];
        }
    }
    const double count = static_cast<double>(WIDTH * HEIGHT);
    std::printf("# %s frame-check: non_background_px=%ld/%d mean_rgb=(%.1f,%.1f,%.1f)\n", who, changed,
        WIDTH * HEIGHT, sum[0] / count, sum[1] / count, sum[2] / count);
}

} // namespace storm
