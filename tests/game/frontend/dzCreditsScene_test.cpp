/*
 * Checks scrolledY on its own, without a stage. It moves y by speed times dt and keeps the result
 * between 0 and the limit. For example, 10 + 150 × 1 = 160 stays under 400, while 390 + 150 stops
 * at 400. With a limit of -10, 0 - 25 = -25 stops at -10, because the bounds run the other way.
 */
#include "game/frontend/dzCreditsScene.h"

#include <gtest/gtest.h>

namespace {

TEST(dzCreditsSceneScroll, TheListMovesAtItsSpeedAndStopsAtBothEnds)
{
    struct Case {
        const char* what;
        float y;
        float speed;
        float dt;
        float limit;
        float expected;
    };
    const Case cases[] = {
        { "1 s of drift", 0.0f, 25.0f, 1.0f, 400.0f, 25.0f },
        { "1 s holding down", 10.0f, 150.0f, 1.0f, 400.0f, 160.0f },
        { "1 s holding up", 200.0f, -150.0f, 1.0f, 400.0f, 50.0f },
        { "drifting back after up", 200.0f, -25.0f, 1.0f, 400.0f, 175.0f },
        { "up stops at 0", 100.0f, -150.0f, 1.0f, 400.0f, 0.0f },
        { "down stops at the limit", 390.0f, 150.0f, 1.0f, 400.0f, 400.0f },
        { "resting at the limit", 400.0f, 25.0f, 0.5f, 400.0f, 400.0f },
        { "an empty list's limit", 20.0f, 25.0f, 1.0f, 32.0f, 32.0f },
        { "a negative limit swaps the bounds", 0.0f, -25.0f, 1.0f, -10.0f, -10.0f },
        { "no time, no move", 30.0f, 150.0f, 0.0f, 400.0f, 30.0f },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dzCreditsScene::scrolledY(c.y, c.speed, c.dt, c.limit), c.expected) << c.what;
    }
}

} // namespace
