#include "game/app/data/dzTrapType.h"

#include <gtest/gtest.h>

namespace {

TEST(TrapTypeTest, NamesGiveTheirKindsExactly)
{
    const char* names[] = {
        "rocket", "laser", "boulder", "boulderBouncing", "waterCannon", "waterFiller", "wind", "sweeper",
        "sweeperReverse", "goo", "sandWorm", "rocketRow", "rocketRowArenaThree", "sun", "lightning", "nailgun",
        "laserrow", "loopBlocker", "loopBlockerMoving", "rocketHeat", "gattler", "barrelManipulator",
        "sweeperArray", "obstacleDropper", "beehive", "stickysmoke", "rocketTripod", "birds", "boulderStill",
        "boulderBouncingStill",
    };
    for (int kind = 0; kind < 30; ++kind) {
        EXPECT_EQ(trapTypeFromName(names[kind]), kind) << names[kind];
    }
    for (const char* other : { "Rocket", "rocket ", "laserRow", "", "none" }) {
        EXPECT_EQ(trapTypeFromName(other), kDzTrapTypeNone) << "'" << other << "'";
    }
    EXPECT_EQ(trapTypeFromName(static_cast<const char*>(nullptr)), kDzTrapTypeNone);
    EXPECT_EQ(trapTypeFromName(std::string("rocketRowArenaThree")), kDzTrapTypeRocketRowArenaThree);
}

} // namespace
