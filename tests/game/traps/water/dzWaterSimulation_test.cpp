/*
 * Checks the water simulation on its own, without a scene: the level, the column springs and their
 * spread, the lookup from x to column, the wave sources, and the vertex mesh built from the
 * columns. Randomness enters only through the std::function<int()> passed to makeWaveSources and
 * kickColumn. drawsOf feeds fixed values through it, and a seeded engine checks that equal draws
 * give an equal wave. Each simulate call advances the level and the columns once, so tests count
 * calls to reach a state. Column 32 lies past the arena's edge and is checked to stay at rest.
 */
#include "game/traps/water/dzWaterSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace {

// A random source that gives the listed draws, then zeros.
std::function<int()> drawsOf(std::deque<int> draws)
{
    // The deque is captured by copy and popped inside the mutable lambda, so each returned source
    // keeps its own queue, gives each listed value once, then gives 0 for every further call.
    return [draws]() mutable {
        if (draws.empty()) {
            return 0;
        }
        const int value = draws.front();
        draws.pop_front();
        return value;
    };
}

void kick(dzWaterSimulation& water, int column)
{
    // A draw of column * 30 selects that column, as the lookup test shows for draws 0 to 959.
    water.kickColumn(drawsOf({ column * 30 }));
}

TEST(WaterSimulation, TheLevelRisesThreeAStepToThreeHundredAndStays)
{
    // The level grows by 3 per step and stops at 300, which it reaches at step 100; step 160 shows
    // it stays there.
    const std::pair<int, float> cases[]
        = { { 1, 3.0f }, { 2, 6.0f }, { 99, 297.0f }, { 100, 300.0f }, { 160, 300.0f } };
    for (const auto& [steps, level] : cases) {
        dzWaterSimulation water;
        for (int i = 0; i < steps; ++i) {
            water.simulate();
        }
        EXPECT_FLOAT_EQ(water.level, level) << steps << " steps";
    }
}

TEST(WaterSimulation, TheKickedColumnSpringsAndSpreadsToItsNeighboursInTheFirstStep)
{
    // Spring: -40 + 40 x 0.015 = -39.4; a quarter of the difference (9.85)
    // goes to each neighbour's speed and height, and comes back to the
    // kicked column from each side.
    struct Case {
        int kicked;
        // Heights of columns kicked - 1, kicked, kicked + 1 (where they exist).
        float left, centre, right;
    };
    const Case cases[] = {
        { 10, -9.85f, -19.7f, -9.85f },
        { 0, 0.0f, -29.55f, -9.85f },
        { 31, -9.85f, -29.55f, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kicked);
        dzWaterSimulation water;
        kick(water, c.kicked);
        water.simulate();
        const auto at = [&](int i) { return water.columns[static_cast<size_t>(i)]; };
        EXPECT_NEAR(at(c.kicked).height, c.centre, 1e-4f);
        EXPECT_NEAR(at(c.kicked).speed, c.centre, 1e-4f);
        if (c.kicked > 0) {
            EXPECT_NEAR(at(c.kicked - 1).height, c.left, 1e-4f);
            EXPECT_NEAR(at(c.kicked - 1).speed, c.left, 1e-4f);
        }
        if (c.kicked < 31) {
            EXPECT_NEAR(at(c.kicked + 1).height, c.right, 1e-4f);
            EXPECT_NEAR(at(c.kicked + 1).speed, c.right, 1e-4f);
        }
        // After one step the target is the level of 3 that the step reached, which the next step
        // uses.
        EXPECT_FLOAT_EQ(at(c.kicked).targetHeight, 3.0f);
        // Column 32 takes no part in the spread, even when column 31 is kicked.
        EXPECT_EQ(at(32).height, 0.0f);
    }
}

TEST(WaterSimulation, AStepPullsTowardsTheLevelOfTheStepBefore)
{
    dzWaterSimulation water;
    kick(water, 0);
    water.simulate();
    EXPECT_EQ(water.columns[20].height, 0.0f) << "the first target is 0";
    // The spread moves one column per step, so in two steps it cannot reach column 20 from the
    // kicked column 0; any motion there comes only from the pull.
    water.simulate();
    // 0 + (3 - 0) x 0.025, not the new level 6.
    EXPECT_FLOAT_EQ(water.columns[20].speed, 0.075f);
    EXPECT_FLOAT_EQ(water.columns[20].height, 0.075f);
}

TEST(WaterSimulation, TheColumnsOvershootRingDownAtTheFullLevelAndTheLastStaysAtRest)
{
    dzWaterSimulation water;
    kick(water, 16);
    float highest = 0.0f;
    // 4000 steps give the kicked wave time to settle.
    for (int step = 0; step < 4000; ++step) {
        water.simulate();
        for (int i = 0; i < dzWaterSimulation::kColumns; ++i) {
            highest = std::max(highest, water.columns[static_cast<size_t>(i)].height);
        }
        // Checked on every step, so the first step that moves column 32 stops the test.
        ASSERT_EQ(water.columns[32].height, 0.0f);
    }
    // The highest height goes past 310, above the level of 300, before the columns settle within
    // 0.5 of it.
    EXPECT_GT(highest, 310.0f);
    for (int i = 0; i < dzWaterSimulation::kColumns; ++i) {
        EXPECT_NEAR(water.columns[static_cast<size_t>(i)].height, 300.0f, 0.5f) << "column " << i;
    }
    EXPECT_EQ(water.columns[32].speed, 0.0f);
}

TEST(WaterSimulation, LookUpsCoverTheArenaAndTheRestingLastColumn)
{
    // Columns are 30 wide from x 0: anything below 0 maps to column 0, and any x from 960 up maps
    // to the resting column 32.
    const std::pair<float, int32_t> cases[] = {
        { -5.0f, 0 },
        { 0.0f, 0 },
        { 29.9f, 0 },
        { 30.0f, 1 },
        { 959.0f, 31 },
        { 960.0f, 32 },
        { 5000.0f, 32 },
    };
    for (const auto& [x, column] : cases) {
        EXPECT_EQ(dzWaterSimulation::columnAt(x), column) << x;
    }
}

TEST(WaterSimulation, WaveSourcesAndTheKickComeFromTheDrawsInOrder)
{
    dzWaterSimulation water;
    // Each source takes three draws in order, so 500, 250, 125 build source 0 and 1999, 999, 1000
    // build source 1; the sources after them get only zeros.
    water.makeWaveSources(drawsOf({ 500, 250, 125, 1999, 999, 1000 }));
    EXPECT_FLOAT_EQ(water.waveSources[0].offset, -1.0f);
    EXPECT_FLOAT_EQ(water.waveSources[0].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(water.waveSources[0].frequency, 0.05f);
    EXPECT_FLOAT_EQ(water.waveSources[0].phaseSpeed, 0.025f);
    EXPECT_FLOAT_EQ(water.waveSources[1].amplitude, 0.999f);
    EXPECT_FLOAT_EQ(water.waveSources[1].frequency, 0.1998f);
    EXPECT_FLOAT_EQ(water.waveSources[1].phaseSpeed, 0.0f);
    // Source 9 is built from zero draws alone.
    EXPECT_FLOAT_EQ(water.waveSources[9].offset, 0.8f);
    EXPECT_FLOAT_EQ(water.waveSources[9].amplitude, 0.0f);

    // A draw of 1000 picks column 1, not a column past 31.
    const std::pair<int, int> kicks[] = { { 0, 0 }, { 29, 0 }, { 30, 1 }, { 959, 31 }, { 1000, 1 } };
    for (const auto& [draw, column] : kicks) {
        dzWaterSimulation kicked;
        kicked.kickColumn(drawsOf({ draw }));
        EXPECT_EQ(kicked.columns[static_cast<size_t>(column)].speed, -40.0f) << draw;
    }
}

TEST(WaterSimulation, OneSeedGivesOneWave)
{
    const auto made = [](unsigned seed) {
        std::mt19937 engine(seed);
        // Shifting the 32-bit draw right by one keeps it within a non-negative int.
        const std::function<int()> random = [&engine] { return static_cast<int>(engine() >> 1); };
        dzWaterSimulation water;
        water.makeWaveSources(random);
        water.kickColumn(random);
        water.simulate();
        water.buildVertices();
        std::vector<float> line;
        // Vertices from 192 on are the surface line; the first 192 form the body, six per quad.
        for (int i = 192; i < dzWaterSimulation::kVertices; ++i) {
            line.push_back(water.vertices[static_cast<size_t>(i)].vertices.y);
        }
        return line;
    };
    // Equal seeds must give equal lines, and a different seed must give a different line.
    EXPECT_EQ(made(7), made(7));
    EXPECT_NE(made(7), made(8));
}

TEST(WaterSimulation, TheMeshStandsOnFlooredHeightsWithItsColoursAndPositionTexCoords)
{
    dzWaterSimulation water;
    // Zero amplitudes: the line is the offsets' sum (-1) plus 4 thick.
    water.makeWaveSources(drawsOf({}));
    water.columns[0].height = 12.7f;
    // The mesh uses floored heights: 12.7 becomes 12 and -3.2 becomes -4.
    water.columns[1].height = -3.2f;
    water.buildVertices();
    const auto vertex = [&](int i) { return water.vertices[static_cast<size_t>(i)]; };
    // Colour channels are compared within 1 and alpha exactly.
    const auto equal = [](engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
    };

    const engine::Vec2 body[] = { { 0.0f, 0.0f }, { 0.0f, 12.0f }, { water.columnWidth, -4.0f },
        { 0.0f, 0.0f }, { water.columnWidth, -4.0f }, { water.columnWidth, 0.0f } };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(vertex(i).vertices.x, body[i].x, 1e-4f);
        EXPECT_EQ(vertex(i).vertices.y, body[i].y);
        // Texture coordinates are the position divided by the 960 by 640 arena.
        EXPECT_FLOAT_EQ(vertex(i).texCoords.u, vertex(i).vertices.x / 960.0f);
        EXPECT_FLOAT_EQ(vertex(i).texCoords.v, vertex(i).vertices.y / 640.0f);
    }
    // The top blends from the left colour to the right one across the arena.
    const engine::Color4B colours[] = { water.bottomColour, { 91, 117, 183, 160 }, { 91, 118, 183, 160 },
        water.bottomColour, { 91, 118, 183, 160 }, water.bottomColour };
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(equal(vertex(i).colors, colours[i])) << i;
    }
    // The top right of the last quad inside the arena (x 960).
    EXPECT_NEAR(vertex(6 * 30 + 2).vertices.x, 960.0f, 0.01f);
    EXPECT_TRUE(equal(vertex(6 * 30 + 2).colors, engine::Color4B(120, 160, 204, 160)));
    // The last quad reaches past the edge to the resting column 32.
    EXPECT_NEAR(vertex(6 * 31 + 2).vertices.x, 960.0f + water.columnWidth, 0.01f);
    EXPECT_EQ(vertex(6 * 31 + 2).vertices.y, 0.0f);

    // For column 0 the line runs from the floored 12 up to 12 - 1 + 4 = 15; for column 1 it runs
    // from -4 up to -1.
    const float line[] = { 12.0f, 15.0f, 0.0f - 4.0f + 3.0f, 12.0f, -1.0f, -4.0f };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(192 + i);
        EXPECT_NEAR(vertex(192 + i).vertices.y, line[i], 1e-5f);
        EXPECT_TRUE(equal(vertex(192 + i).colors, water.surfaceColour));
    }
}

} // namespace
