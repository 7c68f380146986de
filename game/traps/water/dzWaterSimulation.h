#pragma once

#include "engine/foundation/Types.h"
#include "engine/rendering/VertexTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// One column of the water: a spring pulled towards its target height.
struct dzWaterColumn {
    float targetHeight = 0.0f;
    float height = 0.0f;
    float speed = 0.0f;
    float dampening = 0.015f;
    float tension = 0.025f;
};

// One sine term of the surface line: offset + amplitude x sin(frequency x x +
// phaseSpeed x wave time).
struct dzWaterWaveSource {
    float offset = 0.0f;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float phaseSpeed = 0.0f;
};

// The water of the water filler without its drawing: a level that rises by 3
// points per step to 300, 32 spring columns evenly spread over the arena's
// 960 points (column 32, just beyond the right edge, stays at rest and closes
// the last quad) and the 384-vertex triangle mesh built from them: a body
// strip (vertices 0..191) under a thin surface line (192..383). Positions are
// in points above the water's origin; texture coordinates are the position
// over 960 x 640. One simulate() is one fixed step; neither it nor
// buildVertices() allocates. Needs no GL context.
class dzWaterSimulation {
public:
    static constexpr int32_t kColumns = 32;
    static constexpr int32_t kVertices = 384;
    static constexpr int32_t kWaveSources = 10;
    static constexpr float kRisePerStep = 3.0f;
    static constexpr float kSpread = 0.25f;
    static constexpr float kKickSpeed = -40.0f;

    // Columns at rest, the level at 0, the four colours, a zeroed mesh.
    dzWaterSimulation();

    // The wave sources: offsets -1.0 to 0.8, then three draws each for
    // amplitude (0..0.999), frequency and phase speed (0..0.1998), source by
    // source.
    void makeWaveSources(const std::function<int()>& random);
    // One draw: column (draw mod 960) / 30 starts to sink at 40 points a step.
    void kickColumn(const std::function<int()>& random);
    // Level, springs (towards the target of the previous step), then one
    // spread of the height differences to the neighbours in two passes.
    void simulate();
    // Rewrites the mesh from the floored column heights.
    void buildVertices();
    // The surface line's extra thickness at x.
    float wave(float x) const;
    // The column under x (trunc(x / 30)), kept to 0..32.
    static int32_t columnAt(float x);

    float level = 0.0f;
    float maxLevel = 300.0f;
    float columnWidth = 960.0f / 31.0f;
    // Nothing advances it: the line keeps its shape.
    float waveTime = 0.0f;
    engine::Color4B topLeftColour { 91, 117, 183, 160 };
    engine::Color4B topRightColour { 120, 160, 204, 160 };
    engine::Color4B bottomColour { 41, 61, 110, 255 };
    engine::Color4B surfaceColour { 255, 255, 255, 200 };
    // 0..31 simulated, 32 at rest.
    std::array<dzWaterColumn, kColumns + 1> columns {};
    std::array<dzWaterWaveSource, kWaveSources> waveSources {};
    // kVertices vertices, allocated once.
    std::unique_ptr<engine::V2F_C4B_T2F[]> vertices;

private:
    engine::Color4B topColour(float x) const;
    void setVertex(int32_t index, float x, float y, const engine::Color4B& colour);

    // x of each column, summed column by column.
    std::array<float, kColumns + 1> columnX {};
};
