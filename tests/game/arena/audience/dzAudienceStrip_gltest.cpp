/*
 * Tests dzAudienceStrip on a straight curve whose length is 100: a strip is created with a number
 * of places, and setFill seats spectators as children of the strip, each in a free place. The fill
 * only ever adds spectators, and the places hold small random offsets.
 */
#include "game/arena/audience/dzAudienceStrip.h"

#include "tests/game/arena/audience/AudienceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using tvtest::AudienceTest;

// Along this curve the point at t is (100 t, 0).
const QuadraticBezier kLine(engine::Vec2(0, 0), engine::Vec2(50, 0), engine::Vec2(100, 0));

TEST_F(AudienceTest, RowsWithoutPlacesPlaceNobody)
{
    // A count of zero or below gives a valid strip that seats nobody, even at full fill.
    for (int32_t count : { 0, -3 }) {
        SCOPED_TRACE(count);
        dzAudienceStrip* strip = dzAudienceStrip::create(kLine, count);
        ASSERT_NE(strip, nullptr);
        strip->setFill(1.0f);
        EXPECT_EQ(strip->placed, 0);
        EXPECT_TRUE(strip->spectators.empty());
        EXPECT_EQ(strip->getChildrenCount(), 0);
    }
}

TEST_F(AudienceTest, SpectatorsTakeEveryPlaceOnceAsTheFillGrows)
{
    struct Step {
        float fill;
        int32_t placed;
    };
    // Of 5 places, fill 0.5 seats 2 (2.5 gives 2), a lower 0.2 keeps 2, 0.7 seats 3 (3.5 gives 3),
    // and 1.0 seats all 5; repeating 1.0 adds nobody.
    const Step steps[] = { { 0.5f, 2 }, { 0.2f, 2 }, { 0.7f, 3 }, { 1.0f, 5 }, { 1.0f, 5 } };
    dzAudienceStrip* strip = dzAudienceStrip::create(kLine, 5);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->freeSlots.size(), 5u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fill);
        strip->setFill(step.fill);
        EXPECT_EQ(strip->placed, step.placed);
        EXPECT_EQ(strip->spectators.size(), static_cast<size_t>(step.placed));
    }
    EXPECT_TRUE(strip->freeSlots.empty());

    // Each place i / 5 on the curve once, moved by at most (-2..1, 0..4).
    std::set<long> places;
    for (dzSpectator* spectator : strip->spectators) {
        EXPECT_EQ(spectator->getParent(), strip);
        const engine::Vec2 position = spectator->getPosition();
        // Places sit at x = 20 i; adding 0.5 before dividing centres the rounding window on the
        // allowed offset range of -2 to 1, so each spectator maps back to its place index.
        const long place = std::lround((position.x + 0.5f) / 20.0f);
        const float dx = position.x - static_cast<float>(place) * 20.0f;
        EXPECT_GE(dx, -2.01f);
        EXPECT_LE(dx, 1.01f);
        EXPECT_GE(position.y, 0.0f);
        EXPECT_LE(position.y, 4.0f);
        places.insert(place);
    }
    EXPECT_EQ(places, (std::set<long> { 0, 1, 2, 3, 4 }));
}

} // namespace
