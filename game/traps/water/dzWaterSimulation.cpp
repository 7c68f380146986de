/*
 * Models the filler's water as a row of damped spring columns chasing a rising level, and turns
 * them into a fixed-size triangle mesh. simulate() raises the level, steps each spring toward the
 * target set on the previous step, then spreads height differences to neighbours, gathering first
 * and applying second. buildVertices() writes a body quad and a surface-line quad per column from
 * the floored heights, thickening the line by the sum of the sine wave sources. The wave sources
 * and the first kick take draws from a random source the caller supplies. All state lives in fixed
 * arrays plus a vertex block allocated once in the constructor.
 */
#include "game/traps/water/dzWaterSimulation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kArenaWidth = 960.0f;
constexpr float kArenaHeight = 640.0f;
constexpr float kLineThickness = 4.0f;
constexpr float kLookupWidth = 30.0f;
constexpr int32_t kBodyVertices = dzWaterSimulation::kVertices / 2;

// t = 0 gives the left channel and t = 1 the right, and the mix is truncated. For example, red at
// x 480: 0.5 × 120 + 0.5 × 91 = 105.5, which becomes 105.
uint8_t blend(uint8_t right, uint8_t left, float t)
{
    return static_cast<uint8_t>(
        std::trunc(static_cast<float>(right) * t + static_cast<float>(left) * (1.0f - t)));
}

} // namespace

// The {} zero-initialises every vertex. columnX steps by 960 / 31 ≈ 30.97, so column 31 sits at
// 960 and column 32 just past it.
dzWaterSimulation::dzWaterSimulation()
    : vertices(new engine::V2F_C4B_T2F[kVertices] {})
{
    float x = 0.0f;
    for (float& columnPosition : columnX) {
        columnPosition = x;
        x += columnWidth;
    }
}

void dzWaterSimulation::makeWaveSources(const std::function<int()>& random)
{
    for (int32_t k = 0; k < kWaveSources; ++k) {
        dzWaterWaveSource& source = waveSources[static_cast<size_t>(k)];
        // The ten offsets add up to 0.2 × 45 − 10 = −1, so the wave's base is −1 before the sine
        // terms are added.
        source.offset = static_cast<float>(k) / 10.0f * 2.0f - 1.0f;
        source.amplitude = static_cast<float>(random() % 1000) / 1000.0f;
        source.frequency = static_cast<float>(random() % 1000) / 1000.0f / 5.0f;
        source.phaseSpeed = static_cast<float>(random() % 1000) / 1000.0f / 5.0f;
    }
}

void dzWaterSimulation::kickColumn(const std::function<int()>& random)
{
    // Example: a draw of 500 gives 500 % 960 = 500, and 500 / 30 = 16, so column 16 is kicked. The
    // result is always within 0..31.
    const int32_t column = (random() % static_cast<int>(kArenaWidth)) / static_cast<int>(kLookupWidth);
    columns[static_cast<size_t>(column)].speed = kKickSpeed;
}

int32_t dzWaterSimulation::columnAt(float x)
{
    // The cast truncates toward zero, so x −10 gives 0. x 1000 gives 33, which the clamp turns
    // into 32.
    return std::clamp(static_cast<int32_t>(x / kLookupWidth), 0, kColumns);
}

void dzWaterSimulation::simulate()
{
    // From 0, the level reaches 300 after 100 steps and then stays there.
    level = std::min(level + kRisePerStep, maxLevel);

    for (int32_t i = 0; i < kColumns; ++i) {
        dzWaterColumn& c = columns[static_cast<size_t>(i)];
        // The target is written after the spring step, so each spring chases the level of the
        // previous step and lags one step behind the rise.
        c.speed = c.speed + (c.targetHeight - c.height) * c.tension - c.speed * c.dampening;
        c.height += c.speed;
        c.targetHeight = level;
    }

    // Deltas are computed from heights that this loop leaves untouched, and are added to the
    // heights only in the second loop. Column 32 is never indexed by either loop, so it stays at
    // rest.
    std::array<float, kColumns> left {};
    std::array<float, kColumns> right {};
    for (size_t i = 0; i < static_cast<size_t>(kColumns); ++i) {
        const float height = columns[i].height;
        if (i > 0) {
            // Example: height 10 next to a neighbour at 6 gives 0.25 × 4 = 1, added to that
            // neighbour's speed now and to its height in the second pass.
            left[i] = kSpread * (height - columns[i - 1].height);
            columns[i - 1].speed += left[i];
        }
        if (i + 1 < static_cast<size_t>(kColumns)) {
            right[i] = kSpread * (height - columns[i + 1].height);
            columns[i + 1].speed += right[i];
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(kColumns); ++i) {
        if (i > 0) {
            columns[i - 1].height += left[i];
        }
        if (i + 1 < static_cast<size_t>(kColumns)) {
            columns[i + 1].height += right[i];
        }
    }
}

float dzWaterSimulation::wave(float x) const
{
    float sum = 0.0f;
    for (const dzWaterWaveSource& source : waveSources) {
        const float angle = source.frequency * x + source.phaseSpeed * waveTime;
        sum += source.offset + source.amplitude * static_cast<float>(std::sin(static_cast<double>(angle)));
    }
    return sum;
}

engine::Color4B dzWaterSimulation::topColour(float x) const
{
    // Alpha comes from the left colour only.
    const float t = x / kArenaWidth;
    return engine::Color4B(blend(topRightColour.r, topLeftColour.r, t),
        blend(topRightColour.g, topLeftColour.g, t), blend(topRightColour.b, topLeftColour.b, t),
        topLeftColour.a);
}

void dzWaterSimulation::setVertex(int32_t index, float x, float y, const engine::Color4B& colour)
{
    engine::V2F_C4B_T2F& vertex = vertices[static_cast<size_t>(index)];
    vertex.vertices = engine::Vec2(x, y);
    vertex.colors = colour;
    vertex.texCoords = engine::Tex2F { x / kArenaWidth, y / kArenaHeight };
}

void dzWaterSimulation::buildVertices()
{
    for (int32_t i = 0; i < kColumns; ++i) {
        const auto at = static_cast<size_t>(i);
        const float x0 = columnX[at];
        // For the last column, at + 1 is 32, which is why the extra resting column exists.
        const float x1 = columnX[at + 1];
        const float h0 = std::floor(columns[at].height);
        const float h1 = std::floor(columns[at + 1].height);
        const engine::Color4B top0 = topColour(x0);
        const engine::Color4B top1 = topColour(x1);

        // Each column gets two triangles: (bottom-left, top-left, top-right) and (bottom-left,
        // top-right, bottom-right). 32 columns × 6 = 192 body vertices.
        const int32_t body = 6 * i;
        setVertex(body, x0, 0.0f, bottomColour);
        setVertex(body + 1, x0, h0, top0);
        setVertex(body + 2, x1, h1, top1);
        setVertex(body + 3, x0, 0.0f, bottomColour);
        setVertex(body + 4, x1, h1, top1);
        setVertex(body + 5, x1, 0.0f, bottomColour);

        // The line quad runs from the body's top up by 4 points plus the wave. The wave's −1 base
        // and negative sine terms can make the line thinner than 4.
        const float line0 = h0 + kLineThickness + wave(x0);
        const float line1 = h1 + kLineThickness + wave(x1);
        const int32_t line = kBodyVertices + 6 * i;
        setVertex(line, x0, h0, surfaceColour);
        setVertex(line + 1, x0, line0, surfaceColour);
        setVertex(line + 2, x1, line1, surfaceColour);
        setVertex(line + 3, x0, h0, surfaceColour);
        setVertex(line + 4, x1, line1, surfaceColour);
        setVertex(line + 5, x1, h1, surfaceColour);
    }
}
