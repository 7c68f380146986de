/*
 * Checks that a tripod on the bottom rail loads three rockets: one straight up at the inner speed
 * and two at 45 degrees at the outer speed, none of them heat seeking. It warns without a sound,
 * fires all three at the attack and empties its slots. It then loads fresh rockets at idle.
 */
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"

#include "tests/game/traps/rockets/RocketTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class RocketTripodTest : public tvtest::RocketTest { };

TEST_F(RocketTripodTest, FiresAStraightRocketAndTwoAtFortyFiveDegreesSilently)
{
    auto* tripod = static_cast<dzTrapCarrierRocketTripod*>(spawn(kDzTrapTypeRocketTripod,
        { { "carrierMoveSpeed", 60.0f }, { "carrierAttackInterval", 2.0f }, { "objectLifeDuration", 4.0f },
            { "objectInnerMoveSpeed", 300.0f }, { "objectOuterMoveSpeed", 250.0f } },
        1));
    ASSERT_NE(tripod, nullptr);
    // A copy is taken because the tripod nulls its own slots once the rockets are fired.
    const auto loaded = tripod->rockets;
    // sqrt(0.5), about 0.707, makes both diagonals unit vectors at 45 degrees.
    const float diagonal = std::sqrt(0.5f);
    const Vec2 directions[3] = { Vec2(0, 1), Vec2(-diagonal, diagonal), Vec2(diagonal, diagonal) };
    const float speeds[3] = { 300.0f, 250.0f, 250.0f };
    // Offsets from the tripod: the straight rocket sits 45 up, and the side rockets sit 30 out and
    // 33 up.
    const Vec2 places[3] = { Vec2(0, 45), Vec2(-30, 33), Vec2(30, 33) };
    stepUntilPhase(tripod, kDzCarrierWarning);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(loaded[i], nullptr);
        EXPECT_NEAR(loaded[i]->getDirection().x, directions[i].x, 1e-5);
        EXPECT_NEAR(loaded[i]->getDirection().y, directions[i].y, 1e-5);
        EXPECT_FLOAT_EQ(loaded[i]->moveSpeed, speeds[i]);
        EXPECT_FALSE(loaded[i]->heatSeeking);
        EXPECT_NEAR(loaded[i]->getPositionX(), tripod->getPositionX() + places[i].x, 1e-3);
        EXPECT_NEAR(loaded[i]->getPositionY(), tripod->getPositionY() + places[i].y, 1e-3);
    }
    EXPECT_TRUE(played.empty()) << "a tripod warns without a sound";

    stepUntilPhase(tripod, kDzCarrierRecover);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tripod->rockets[i], nullptr);
        EXPECT_TRUE(loaded[i]->active);
        EXPECT_EQ(loaded[i]->ownerCarrier, tripod);
    }
    EXPECT_EQ(entityWorld->trapsController.pendingObjects.size(), 3u);
    stepUntilPhase(tripod, kDzCarrierIdle);
    EXPECT_NE(tripod->rockets[0], nullptr);
    // The refilled slot holds a new rocket, not the one that was fired.
    EXPECT_NE(tripod->rockets[0], loaded[0]);
}

} // namespace
