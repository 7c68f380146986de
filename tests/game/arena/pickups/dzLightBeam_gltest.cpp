/*
 * Tests the light beam that hangs from the top edge, drifts sideways and lights whatever its
 * visible strips cover. SetUp builds a grid with one solid platform and stubs the arena's random
 * source to return randomValue, which fixes the turn decision for each case. beamAt makes a still
 * beam of a chosen width and runs one update so that its strips exist. visibleStrips reads back
 * each shown strip's x, x scale and height. lights moves one reused probe player to a point and
 * asks the beam whether it overlaps it.
 */
#include "game/arena/pickups/dzLightBeam.h"

#include "game/arena/physics/gbxGrid.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

// An arena with no floor and one platform on row 8 under x 320 to 480 (top
// face at y 288); the random source never turns a beam unless a test says so.
class LightBeamTest : public tvtest::ChallengePickupTest {
protected:
    void SetUp() override
    {
        ChallengePickupTest::SetUp();
        // Thirty-two-point cells over 960 by 640 give 30 columns and 20 rows, hence 600 cells.
        grid.init(32, 32, 960, 640, 0, 0);
        std::vector<int32_t> cells(600, 0);
        for (int column = 10; column <= 14; ++column) {
            // The flat cell array is addressed row by row as row * 30 + column.
            cells[8 * 30 + column] = kGbxCellSolid;
        }
        grid.setCells(cells.data());
        world.grid = &grid;
        // The lambda reads randomValue through the fixture on each call, so a test can change it
        // between beams.
        dzArenaServices::get().random = [this] { return randomValue; };
    }

    // A still beam of the width centred on x, with its strips built.
    dzLightBeam* beamAt(float x, float width)
    {
        dzLightBeam* beam = dzLightBeam::create(Vec2(x, 0), &world);
        beam->width = width;
        beam->moveSpeed = 0.0f;
        layer->addChild(beam);
        // The strips are only built by an update, so one runs before anything inspects them.
        beam->update(tvtest::kArenaStep);
        return beam;
    }

    struct StripLook {
        float x;
        float scaleX;
        float height;
    };
    static std::vector<StripLook> visibleStrips(const dzLightBeam* beam)
    {
        // Only visible strips are collected, in the order they are held, so hidden reused strips
        // drop out.
        std::vector<StripLook> looks;
        for (engine::Sprite* strip : beam->strips) {
            if (strip->isVisible()) {
                looks.push_back(
                    { strip->getPositionX(), strip->getScaleX(), strip->getContentSize().height });
            }
        }
        return looks;
    }

    bool lights(dzLightBeam* beam, const Vec2& where)
    {
        // The probe is added once and only moved afterwards, so each query uses the same single
        // player.
        if (!probe) {
            probe = addPlayer(0, where.x, where.y);
        }
        probe->setPosition(where);
        return beam->overlaps(probe);
    }

    gbxGrid grid;
    int randomValue = 0;
    gbxPlayer* probe = nullptr;
};

TEST_F(LightBeamTest, HangsFromTheTopEdgeAtScaleOneWithoutABody)
{
    dzLightBeam* beam = dzLightBeam::create(Vec2(200, 50), &world);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->type, kDzPickupLightBeam);
    EXPECT_EQ(beam->body, nullptr);
    // The y argument does not set the position: a beam created at y 50 stands at 641, hanging from
    // its top-centre anchor.
    EXPECT_TRUE(beam->getPosition().equals(Vec2(200, 641)));
    EXPECT_TRUE(beam->getAnchorPoint().equals(Vec2(0.5f, 1.0f)));
    EXPECT_EQ(beam->getScale(), 1.0f);
    EXPECT_EQ(beam->x, 200.0f);
    EXPECT_EQ(beam->anchorX, 200.0f);
    EXPECT_EQ(beam->moveSpeed, 100.0f);
    EXPECT_EQ(beam->minMoveDistance, 10.0f);
    EXPECT_EQ(beam->moveInterval, 0.5f);
    EXPECT_EQ(beam->stripRect.size.width, 1.0f) << "one point of light per column";
}

TEST_F(LightBeamTest, BouncesOffTheArenaSides)
{
    struct Case {
        float x;
        float speed;
        float expectedX;
    };
    // A beam 30 wide has a half-width of 15. At x 10 it is pushed to 15, whichever way it was
    // moving. At 950, or at 944 moving right to about 945.7, it is held at 945, that is 960 − 15.
    // In every case its speed flips.
    const Case cases[] = {
        { 10, 100, 15 },
        { 10, -100, 15 },
        { 950, 100, 945 },
        { 944, 100, 945 },
    };
    for (const Case& c : cases) {
        dzLightBeam* beam = dzLightBeam::create(Vec2(c.x, 0), &world);
        beam->width = 30.0f;
        beam->moveSpeed = c.speed;
        beam->update(tvtest::kArenaStep);
        EXPECT_EQ(beam->x, c.expectedX) << c.x;
        EXPECT_EQ(beam->getPositionX(), c.expectedX) << c.x;
        EXPECT_EQ(beam->moveSpeed, -c.speed) << c.x;
    }
}

TEST_F(LightBeamTest, TurnsAtRandomAfterItsDistanceOrItsInterval)
{
    struct Case {
        const char* what;
        int random;
        float anchorX;
        float moveClock;
        bool turns;
        float anchorAfter;
        float clockAfter;
    };
    // A decision by distance restarts the clock before the interval is
    // checked, so that check only counts the step.
    constexpr float dt = tvtest::kArenaStep;
    // The beam starts at 500 and moves 60 points a second, one point per step, to 501. Anchor 300
    // gives a distance of 200, beyond 10, so a draw is taken and the anchor resets to 501. Anchor
    // 500 gives a distance of 1, so only a clock at the 0.5 s interval triggers a draw. Draws 1
    // and 5 turn the beam, while 2 and 4 do not.
    const Case cases[] = {
        { "moved far, one in four", 1, 300, 0, true, 501, dt },
        { "moved far, other draws", 2, 300, 0, false, 501, dt },
        { "interval over, one in four", 5, 500, 0.5f, true, 501, 0 },
        { "interval over, other draws", 4, 500, 0.5f, false, 501, 0 },
        { "neither", 1, 500, 0.1f, false, 500, 0.1f + dt },
    };
    for (const Case& c : cases) {
        randomValue = c.random;
        dzLightBeam* beam = dzLightBeam::create(Vec2(500, 0), &world);
        beam->width = 100.0f;
        beam->moveSpeed = 60.0f;
        beam->anchorX = c.anchorX;
        beam->moveClock = c.moveClock;
        beam->update(tvtest::kArenaStep);
        EXPECT_EQ(beam->moveSpeed, c.turns ? -60.0f : 60.0f) << c.what;
        EXPECT_EQ(beam->anchorX, c.anchorAfter) << c.what;
        EXPECT_FLOAT_EQ(beam->moveClock, c.clockAfter) << c.what;
    }
}

TEST_F(LightBeamTest, StripsSplitWhereTheFloorChangesAndReachTheBottomOverGaps)
{
    dzLightBeam* beam = beamAt(400, 200);
    const std::vector<StripLook> strips = visibleStrips(beam);
    ASSERT_EQ(strips.size(), 3u);
    // The beam spans local x −100 to 100, and the platform covers −80 to 80. So there are three
    // strips: a 20-point gap on the left, the 160-point stretch over the platform, and a 20-point
    // gap on the right. The middle strip ends 352 down, at the platform's top face (640 − 288),
    // while the two gaps reach the full 640.
    const StripLook expected[] = { { -100, 20.01f, 640 }, { -80, 160.01f, 352 }, { 80, 20, 640 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(strips[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(strips[i].scaleX, expected[i].scaleX) << i;
        EXPECT_EQ(strips[i].height, expected[i].height) << i;
    }

    // Strips are kept and reused by index: a narrower beam over the platform
    // shows only the first, shortened.
    beam->width = 40.0f;
    // Width 40 spans only −20 to 20, all over the platform. One strip with x scale 40 and height
    // 352 shows, and the other two stay in the vector, hidden.
    beam->update(tvtest::kArenaStep);
    EXPECT_EQ(beam->strips.size(), 3u);
    EXPECT_EQ(beam->visibleStrips, 1u);
    const std::vector<StripLook> narrow = visibleStrips(beam);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow[0].height, 352.0f);
    EXPECT_EQ(narrow[0].scaleX, 40.0f);
}

TEST_F(LightBeamTest, LightsOnlyWhatTheShownStripsCover)
{
    dzLightBeam* beam = beamAt(400, 200);
    struct Case {
        const char* what;
        Vec2 where;
        bool lit;
    };
    // The beam spans world x 300 to 500. Points below the platform's top at 288 are shadowed,
    // while the gaps at each end are lit all the way down.
    const Case cases[] = {
        { "on the platform", { 400, 305 }, true },
        { "under the platform", { 400, 200 }, false },
        { "beside the platform, down to the bottom", { 310, 20 }, true },
        { "inside the left edge", { 301, 300 }, true },
        { "outside the left edge", { 298, 300 }, false },
        { "outside the right edge", { 502, 300 }, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lights(beam, c.where), c.lit) << c.what;
    }

    // Where the wide beam shone a step ago is dark once it is narrow, though
    // the hidden strips are still there.
    beam->width = 40.0f;
    beam->update(tvtest::kArenaStep);
    // At width 40 the beam spans 380 to 420, so 450 and 490 are dark even though hidden strips
    // still reach them.
    EXPECT_FALSE(lights(beam, Vec2(450, 300)));
    EXPECT_FALSE(lights(beam, Vec2(490, 300)));
    EXPECT_TRUE(lights(beam, Vec2(400, 305)));

    // A removed probe or a removed beam overlaps nothing.
    probe->setRemoved(true);
    EXPECT_FALSE(beam->overlaps(probe));
    probe->setRemoved(false);
    beam->setRemoved(true);
    EXPECT_FALSE(beam->overlaps(probe));
}

TEST_F(LightBeamTest, AScreenShakeDoesNotMoveTheLight)
{
    dzLightBeam* beam = beamAt(400, 200);
    for (const Vec2& shake : { Vec2(10, 0), Vec2(-10, 0), Vec2(0, 10), Vec2(7, -7) }) {
        // Each layer offset leaves the same points lit and dark, so overlap follows arena
        // positions rather than drawn screen positions.
        layer->setPosition(shake);
        EXPECT_TRUE(lights(beam, Vec2(301, 300))) << shake.x << "," << shake.y;
        EXPECT_FALSE(lights(beam, Vec2(298, 300))) << shake.x << "," << shake.y;
        EXPECT_TRUE(lights(beam, Vec2(400, 290))) << shake.x << "," << shake.y;
        EXPECT_FALSE(lights(beam, Vec2(400, 286))) << shake.x << "," << shake.y;
    }
}

TEST_F(LightBeamTest, ReportsEveryStepAPlayerStandsInTheLight)
{
    gbxPlayer* player = addPlayer(0, 400, 305);
    dzLightBeam* beam = dzLightBeam::create(Vec2(400, 0), &world);
    beam->width = 200.0f;
    beam->moveSpeed = 0.0f;
    place(beam);
    // A player standing in the light is reported on every step, not only on entering it.
    for (int i = 0; i < 3; ++i) {
        step();
    }
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "collected", "collected", "collected" }));
    EXPECT_EQ(delegate.collectors.back(), player);
    // The player stands under the platform now, in its shadow, so this step adds no report.
    player->setPosition(400, 200);
    step();
    EXPECT_EQ(delegate.calls.size(), 3u) << "under the platform";
    beam->destroyBy(player);
    EXPECT_EQ(delegate.calls.size(), 3u) << "traps cannot destroy the light";
}

} // namespace
