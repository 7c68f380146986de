// Where the director's conversation stands: kept inside an area by the least move.

#include "game/frontend/dzDirectorNode.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectorPlacement, TheWantedPlaceIsKeptWhenItFitsElseTheLeastMoveBringsTheBoxInside)
{
    // A talk box like the director's: left of and far above the node's origin.
    const engine::Rect box(-65.0f, 16.0f, 320.0f, 200.0f);
    const engine::Rect area(0.0f, 0.0f, 960.0f, 640.0f);
    struct Case {
        const char* what;
        engine::Vec2 wanted;
        engine::Vec2 placed;
    } const cases[] = {
        { "fits", { 200.0f, 300.0f }, { 200.0f, 300.0f } },
        { "touches every edge it may", { 65.0f, 424.0f }, { 65.0f, 424.0f } },
        { "over the top: down", { 200.0f, 575.5f }, { 200.0f, 424.0f } },
        { "past the left edge: right", { 20.0f, 300.0f }, { 65.0f, 300.0f } },
        { "past the right edge: left", { 900.0f, 300.0f }, { 705.0f, 300.0f } },
        { "past a corner: both", { 900.0f, 600.0f }, { 705.0f, 424.0f } },
        { "below the bottom: up", { 200.0f, -40.0f }, { 200.0f, -16.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box spans x from -65 to 255 and y from 16 to 216, so a place fits the area only for
        // x from 65 to 705 and y from -16 to 424. Each coordinate outside that range moves to the
        // nearer bound, so y 575.5 becomes 424 and x 20 becomes 65.
        const engine::Vec2 placed = dzDirectorNode::keepInside(box, c.wanted, area);
        EXPECT_FLOAT_EQ(placed.x, c.placed.x);
        EXPECT_FLOAT_EQ(placed.y, c.placed.y);
    }
}

TEST(DirectorPlacement, ABoxLargerThanTheAreaKeepsToItsLeftAndTopEdges)
{
    const engine::Rect box(-10.0f, -10.0f, 100.0f, 100.0f);
    const engine::Vec2 placed = dzDirectorNode::keepInside(box, { 0.0f, 0.0f }, engine::Rect(0.0f, 0.0f, 50.0f, 50.0f));
    // The area needs x at least 10 and at most -40, and y the same. With the bounds in conflict, x
    // keeps to the left edge (10) and y to the top (-40).
    EXPECT_FLOAT_EQ(placed.x, 10.0f);
    EXPECT_FLOAT_EQ(placed.y, -40.0f);
}

} // namespace
