/*
 * Tests ProgressTimer against a 64 x 64 sprite split into four coloured quadrants. The fixture
 * builds a fresh texture, sprite and timer for each test, and two helpers read back the timer's
 * vertex positions and compare them with a tolerance. The tests cover the defaults, the radial fan
 * geometry in both directions, percentage clamping, and bar strips. They also check that a type
 * change drops the vertices until the next percentage change, which pixels get drawn, and how
 * colour and opacity reach the vertices.
 */
#include "engine/scenegraph/ProgressTimer.h"

#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;
using tvtest::near;
using tvtest::pixelAt;
using tvtest::Rgba;

// Timers over a 64 x 64 sprite of four coloured quadrants (red top left,
// green top right, blue bottom left, white bottom right).
class ProgressTimerTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _texture = tvtest::makeQuadrantTexture(64, 64);
        _sprite = Sprite::createWithTexture(_texture);
        _timer = ProgressTimer::create(_sprite);
        // A null timer is a fatal failure here, and gtest then skips the test body, so the tests
        // use _timer without checking it.
        ASSERT_NE(_timer, nullptr);
    }
    void TearDown() override
    {
        // The fixture releases only the texture it made with makeQuadrantTexture. The sprite and
        // the timer are never released here.
        _texture->release();
        DrawingTest::TearDown();
    }

    // Vertex positions of the timer, in its node space.
    std::vector<Vec2> positions() const
    {
        std::vector<Vec2> out;
        // Reads getVertexCount() entries from getVertexData(), so a timer with no vertices yields
        // an empty vector.
        for (int i = 0; i < _timer->getVertexCount(); ++i) {
            out.push_back(_timer->getVertexData()[i].vertices);
        }
        return out;
    }

    void expectPositions(const std::vector<Vec2>& expected) const
    {
        const std::vector<Vec2> got = positions();
        // ASSERT rather than EXPECT, so a count mismatch returns before the loop indexes past the
        // shorter vector.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-3f) << "vertex " << i;
        }
    }

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    ProgressTimer* _timer = nullptr;
};

TEST_F(ProgressTimerTest, StartsRadialAtZeroOverTheSpritesSize)
{
    EXPECT_EQ(_timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(_timer->getPercentage(), 0.0f);
    EXPECT_TRUE(_timer->getMidpoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(_timer->getBarChangeRate().equals(Vec2(1.0f, 1.0f)));
    EXPECT_TRUE(_timer->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(_timer->getContentSize().equals(Size(64, 64)));
    // No vertices exist yet, because the percentage has not changed since creation.
    EXPECT_EQ(_timer->getVertexCount(), 0);

    // A sprite that failed to load gives no timer rather than one that crashes later.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    // A null sprite is ignored, and the timer keeps the one it was created with.
    _timer->setSprite(nullptr);
    EXPECT_EQ(_timer->getSprite(), _sprite);
}

TEST_F(ProgressTimerTest, RadialFanSweepsClockwiseFromTheTop)
{
    struct Case {
        float percentage;
        std::vector<Vec2> fan;
    };
    // The midpoint (0.5, 0.5) of a 64 x 64 sprite is (32, 32), and the sweep starts straight above
    // it at the top edge.
    const Vec2 mid(32, 32);
    const Vec2 top(32, 64);
    // Each fan starts with the midpoint and the top, adds every corner the sweep has passed, and
    // ends at the current angle. For example, 25% is 90 degrees and ends at the middle of the
    // right edge (64, 32), while 100% ends back at the top. 10% is 36 degrees; the top edge is 32
    // above the centre, so x = 32 + 32 * tan 36 is about 55.25.
    const Case cases[] = {
        { 25.0f, { mid, top, Vec2(64, 64), Vec2(64, 32) } },
        { 50.0f, { mid, top, Vec2(64, 64), Vec2(64, 0), Vec2(32, 0) } },
        { 100.0f, { mid, top, Vec2(64, 64), Vec2(64, 0), Vec2(0, 0), Vec2(0, 64), top } },
        // 36 degrees on, still on the top edge: no corner yet.
        { 10.0f, { mid, top, Vec2(32.0f + 32.0f * std::tan(36.0f * 3.14159265f / 180.0f), 64) } },
    };
    for (const Case& c : cases) {
        _timer->setPercentage(c.percentage);
        // Adds the percentage to any failure message from this iteration.
        SCOPED_TRACE(c.percentage);
        expectPositions(c.fan);
    }
    // Zero: midpoint and twice the top, nothing visible.
    _timer->setPercentage(0.0f);
    // 0 differs from the previous 10, so the vertices are rebuilt into a degenerate fan.
    expectPositions({ mid, top, top });
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndRepeatsAreIgnored)
{
    _timer->setPercentage(150.0f);
    // The percentage is clamped to the range 0 to 100.
    EXPECT_EQ(_timer->getPercentage(), 100.0f);
    _timer->setPercentage(-5.0f);
    EXPECT_EQ(_timer->getPercentage(), 0.0f);

    // The radial timer builds its fan at 30, and the type change then drops it. Setting 30 again
    // is no change, so nothing is rebuilt.
    _timer->setPercentage(30.0f);
    _timer->setType(ProgressTimer::Type::BAR);
    _timer->setPercentage(30.0f);
    EXPECT_EQ(_timer->getVertexCount(), 0) << "an unchanged percentage builds nothing";
}

TEST_F(ProgressTimerTest, ReversedRadialSweepsCounterClockwise)
{
    _timer->setReverseDirection(true);
    _timer->setPercentage(25.0f);
    // Reversed, the 25% sweep goes left and passes the top-left corner (0, 64) instead of the
    // top-right one.
    expectPositions({ Vec2(32, 32), Vec2(32, 64), Vec2(0, 64), Vec2(0, 32) });
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAndStaysInside)
{
    _timer->setType(ProgressTimer::Type::BAR);
    // A midpoint x of 0 pins the bar to the left edge, and a change rate of (1, 0) lets it grow
    // only along x. The expected strip is ordered top left, bottom left, top right, bottom right.
    _timer->setMidpoint(Vec2(0.0f, 0.5f));
    _timer->setBarChangeRate(Vec2(1.0f, 0.0f));
    _timer->setPercentage(50.0f);
    // x from 0 to 0.5 of the width, the whole height.
    expectPositions({ Vec2(0, 64), Vec2(0, 0), Vec2(32, 64), Vec2(32, 0) });

    // Each midpoint component is clamped to the range 0 to 1.
    _timer->setMidpoint(Vec2(2.0f, -1.0f));
    EXPECT_TRUE(_timer->getMidpoint().equals(Vec2(1.0f, 0.0f)));

    // Reversed, two strips leave out the bar.
    _timer->setMidpoint(Vec2(0.5f, 0.5f));
    _timer->setReverseDirection(true);
    // The value 51 is used because 50 is already set, and an unchanged percentage builds nothing.
    // Reversed, the bar is left out and two four-vertex strips cover either side of it.
    _timer->setPercentage(50.0f + 1.0f);
    ASSERT_EQ(_timer->getVertexCount(), 8);
    const std::vector<Vec2> strips = positions();
    EXPECT_TRUE(strips[0].equals(Vec2(0, 64)));
    EXPECT_TRUE(strips[7].equals(Vec2(64, 0)));
    // At 51% with a midpoint of 0.5, the hidden bar reaches 0.255 * 64 = 16.32 from the centre, so
    // the left strip's inner edge is at 32 - 16.32 = 15.68.
    EXPECT_NEAR(strips[2].x, 32.0f - 0.255f * 64.0f, 1e-3f);
}

TEST_F(ProgressTimerTest, ChangingTheTypeDropsTheVerticesUntilTheNextChange)
{
    _timer->setPercentage(40.0f);
    _scene->addChild(_timer);
    EXPECT_EQ(submit(), 1u);
    // Clears the renderer between submissions so each count reflects only one submit.
    _renderer->clean();

    // The type change leaves no vertices, so the timer submits nothing.
    _timer->setType(ProgressTimer::Type::BAR);
    EXPECT_EQ(_timer->getVertexCount(), 0);
    EXPECT_EQ(submit(), 0u);
    _renderer->clean();

    _timer->setPercentage(41.0f);
    // 41 is a change from 40, so the bar is built with four vertices.
    EXPECT_EQ(_timer->getVertexCount(), 4);
}

TEST_F(ProgressTimerTest, DrawsOnlyTheSweptPartOfTheSprite)
{
    _timer->setPosition(Vec2(480, 320));
    _scene->addChild(_timer);
    // Inside each quadrant of the 64 x 64 timer centred on (480, 320).
    const int left = 464, right = 496, upper = 336, lower = 304;
    const Rgba black { 0, 0, 0, 255 };

    _timer->setPercentage(25.0f);
    frame();
    // 25% uncovers only the top-right quadrant, which is green, and the other quadrants keep the
    // black clear colour.
    EXPECT_TRUE(near(pixelAt(right, upper), Rgba { 0, 255, 0, 255 }));
    EXPECT_TRUE(near(pixelAt(left, upper), black));
    EXPECT_TRUE(near(pixelAt(right, lower), black));
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    // The 25% fan has four vertices and is drawn as one batch.
    EXPECT_EQ(_renderer->getDrawnVertices(), 4);

    _timer->setPercentage(75.0f);
    frame();
    // 75% adds the two bottom quadrants, white and blue, while the top-left quadrant is still
    // undrawn.
    EXPECT_TRUE(near(pixelAt(right, lower), Rgba { 255, 255, 255, 255 }));
    EXPECT_TRUE(near(pixelAt(left, lower), Rgba { 0, 0, 255, 255 }));
    EXPECT_TRUE(near(pixelAt(left, upper), black));
}

TEST_F(ProgressTimerTest, ColourAndOpacityAreTheSpritesAndReachTheVertices)
{
    _timer->setPercentage(60.0f);
    // Colour and opacity set on the timer land on its sprite. The loop checks that every vertex
    // carries the red and alpha of the sprite quad's top-left colour.
    _timer->setColor(Color3B(10, 20, 30));
    _timer->setOpacity(40);
    EXPECT_EQ(_sprite->getColor().g, 20);
    EXPECT_EQ(_timer->getOpacity(), 40);
    const Color4B expected = _sprite->getQuad().tl.colors;
    for (int i = 0; i < _timer->getVertexCount(); ++i) {
        const Color4B& c = _timer->getVertexData()[i].colors;
        EXPECT_EQ(c.r, expected.r);
        EXPECT_EQ(c.a, expected.a);
    }
}

} // namespace
