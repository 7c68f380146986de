/*
 * Tests the vertex buffer that DrawNode builds: each dot becomes two triangles, the capacity grows
 * in a fixed pattern, and a polygon becomes a fan plus edge strips. A polygon with too few points
 * is rejected with a log line. Each test draws into a node made by create() when the fixture is
 * constructed, and the pool is emptied in TearDown. expectVertex checks a vertex's position and
 * texture coordinates to within 1e-5 and labels any failure with the given name.
 */
#include "engine/scenegraph/DrawNode.h"

#include "engine/foundation/AutoreleasePool.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Color4F;
using engine::DrawNode;
using engine::V2F_C4B_T2F;
using engine::Vec2;

namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    DrawNode* node = DrawNode::create();
};

void expectVertex(const V2F_C4B_T2F& v, Vec2 position, Vec2 texCoords, const char* what)
{
    EXPECT_NEAR(v.vertices.x, position.x, 1e-5f) << what;
    EXPECT_NEAR(v.vertices.y, position.y, 1e-5f) << what;
    EXPECT_NEAR(v.texCoords.u, texCoords.x, 1e-5f) << what;
    EXPECT_NEAR(v.texCoords.v, texCoords.y, 1e-5f) << what;
}

TEST_F(DrawNodeTest, DotIsTwoTrianglesAroundTheCentre)
{
    // A radius of 2 around (10, 10) gives the square from (8, 8) to (12, 12). Its texture
    // coordinates run from -1 to 1 corner by corner, as triangles A-B-C and A-C-D.
    node->drawDot(Vec2(10.0f, 10.0f), 2.0f, Color4F(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(node->getBufferCount(), 6);
    EXPECT_TRUE(node->isDirty());
    const V2F_C4B_T2F* v = node->getBuffer();
    expectVertex(v[0], Vec2(8, 8), Vec2(-1, -1), "A");
    expectVertex(v[1], Vec2(8, 12), Vec2(-1, 1), "B");
    expectVertex(v[2], Vec2(12, 12), Vec2(1, 1), "C");
    expectVertex(v[3], Vec2(8, 8), Vec2(-1, -1), "A");
    expectVertex(v[4], Vec2(12, 12), Vec2(1, 1), "C");
    expectVertex(v[5], Vec2(12, 8), Vec2(1, -1), "D");
    // The float colour (1, 0, 0) is stored as bytes, so red becomes 255 and green 0.
    EXPECT_EQ(v[5].colors.r, 255);
    EXPECT_EQ(v[5].colors.g, 0);
}

TEST_F(DrawNodeTest, CapacityGrowsByTheRequestThenDoubles)
{
    EXPECT_EQ(node->getBufferCapacity(), 0);
    // The first dot asks for 6 vertices and gets exactly 6. The second asks for 12 (6 + 6 or 6 x
    // 2). The third needs only 18, but the capacity doubles from 12 to 24.
    node->drawDot(Vec2::ZERO, 1.0f, Color4F::WHITE);
    EXPECT_EQ(node->getBufferCapacity(), 6);
    node->drawDot(Vec2::ZERO, 1.0f, Color4F::WHITE);
    EXPECT_EQ(node->getBufferCapacity(), 12);
    node->drawDot(Vec2::ZERO, 1.0f, Color4F::WHITE);
    EXPECT_EQ(node->getBufferCapacity(), 24);
    EXPECT_EQ(node->getBufferCount(), 18);
}

TEST_F(DrawNodeTest, PolygonHasAFanInsideAndTwoTrianglesPerEdge)
{
    const Vec2 triangle[] = { Vec2(0, 0), Vec2(0, 10), Vec2(10, 0) };
    node->drawPolygon(triangle, 3, Color4F(0, 0, 1, 1), 0.0f, Color4F::WHITE);
    // For a triangle, the fan has 3 - 2 = 1 triangle (3 vertices), and each of the 3 edges adds 2
    // triangles (18 vertices), giving 21.
    EXPECT_EQ(node->getBufferCount(), 21);
    // Without a border every vertex has the fill colour and the rim is half a point.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(node->getBuffer()[i].colors.b, 255) << i;
    }

    // A clockwise square with a border of 1: 2 fan triangles, then edge 0 from
    // (0, 0) to (0, 10) between the insets (1, 1)..(1, 9) and (-1, -1)..(-1, 11).
    DrawNode* bordered = DrawNode::create();
    const Vec2 square[] = { Vec2(0, 0), Vec2(0, 10), Vec2(10, 10), Vec2(10, 0) };
    bordered->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 1.0f, Color4F(1, 0, 0, 1));
    // Worked count for the square: the fan has 2 triangles (6 vertices), and the 4 edges add 6
    // vertices each (24), giving 30.
    ASSERT_EQ(bordered->getBufferCount(), 30);
    const V2F_C4B_T2F* v = bordered->getBuffer();
    expectVertex(v[0], Vec2(0, 0), Vec2(0, 0), "fan 0");
    // The fan triangles are (p0, p1, p2) and (p0, p2, p3), so v[5] is p3 = (10, 0). Fan vertices
    // carry texture coordinates (0, 0).
    expectVertex(v[5], Vec2(10, 0), Vec2(0, 0), "fan 1");
    // In each edge strip, inner vertices carry u = 1 and outer vertices u = -1.
    expectVertex(v[6], Vec2(1, 1), Vec2(1, 0), "inner0");
    expectVertex(v[7], Vec2(1, 9), Vec2(1, 0), "inner1");
    expectVertex(v[8], Vec2(-1, 11), Vec2(-1, 0), "outer1");
    expectVertex(v[9], Vec2(1, 1), Vec2(1, 0), "inner0");
    expectVertex(v[10], Vec2(-1, -1), Vec2(-1, 0), "outer0");
    expectVertex(v[11], Vec2(-1, 11), Vec2(-1, 0), "outer1");
    EXPECT_EQ(v[0].colors.b, 255);
    // Border vertices take the border colour, red, and fill vertices keep the fill colour, blue.
    EXPECT_EQ(v[6].colors.r, 255);
    EXPECT_EQ(v[6].colors.b, 0);
}

TEST_F(DrawNodeTest, TooFewPointsAddNothing)
{
    tvtest::LogCapture log;
    const Vec2 point[] = { Vec2(1, 1) };
    // One point cannot form a polygon, so nothing is added, the node stays clean and exactly one
    // log line names drawPolygon.
    node->drawPolygon(point, 1, Color4F::WHITE, 0.0f, Color4F::WHITE);
    EXPECT_EQ(node->getBufferCount(), 0);
    EXPECT_FALSE(node->isDirty());
    EXPECT_EQ(log.count("drawPolygon"), 1);
}

} // namespace
