/*
 * trapTypeFromName matches names exactly and case-sensitively in both its char-pointer and string
 * forms. Any other text, the empty string or a null pointer gives kDzTrapTypeNone.
 */
#include "game/app/data/dzTrapType.h"

#include <gtest/gtest.h>

namespace {

TEST(TrapTypeTest, NamesGiveTheirKindsExactly)
{
    struct Case {
        const char* name;
        kDzTrapType kind;
    };
    const Case cases[] = {
        { "rocket", kDzTrapTypeRocket },
        { "boulderBouncing", kDzTrapTypeBoulderBouncing },
        { "sandWorm", kDzTrapTypeSandWorm },
        { "rocketRow", kDzTrapTypeRocketRow },
        { "rocketRowArenaThree", kDzTrapTypeRocketRowArenaThree },
        { "laserrow", kDzTrapTypeLaserRow },
        { "stickysmoke", kDzTrapTypeStickySmoke },
        { "boulderBouncingStill", kDzTrapTypeBoulderBouncingStill },
        { "Rocket", kDzTrapTypeNone },
        { "rocket ", kDzTrapTypeNone },
        { "laserRow", kDzTrapTypeNone },
        { "", kDzTrapTypeNone },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trapTypeFromName(c.name), c.kind) << "'" << c.name << "'";
        EXPECT_EQ(trapTypeFromName(std::string(c.name)), c.kind) << "'" << c.name << "'";
    }
    // Pins the number of the last-listed kind, so renumbering the enum fails here.
    EXPECT_EQ(kDzTrapTypeBoulderBouncingStill, 29);
    EXPECT_EQ(trapTypeFromName(static_cast<const char*>(nullptr)), kDzTrapTypeNone);
}

} // namespace
