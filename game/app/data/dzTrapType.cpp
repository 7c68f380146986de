/*
 * Maps trap names from data files to trap kinds by their position in one name table.
 */
#include "game/app/data/dzTrapType.h"

#include "game/app/data/dzNameTable.h"

#include <iterator>

namespace {

// Indexed by kind: entry i is the name of kind i.
constexpr const char* kTrapNames[] = {
    "rocket",
    "laser",
    "boulder",
    "boulderBouncing",
    "waterCannon",
    "waterFiller",
    "wind",
    "sweeper",
    "sweeperReverse",
    "goo",
    "sandWorm",
    "rocketRow",
    "rocketRowArenaThree",
    "sun",
    "lightning",
    "nailgun",
    "laserrow",
    "loopBlocker",
    "loopBlockerMoving",
    "rocketHeat",
    "gattler",
    "barrelManipulator",
    "sweeperArray",
    "obstacleDropper",
    "beehive",
    "stickysmoke",
    "rocketTripod",
    "birds",
    "boulderStill",
    "boulderBouncingStill",
};
// Fails the build if a kind is added to the enum without a name here, or a name without a kind,
// which keeps the index-to-kind casts in range.
static_assert(std::size(kTrapNames) == kDzTrapTypeCount, "one name per trap kind");

} // namespace

kDzTrapType trapTypeFromName(const char* name)
{
    // A null name, and any name not in the table exactly as spelled (case included), gives
    // kDzTrapTypeNone.
    const int index = name != nullptr ? dzIndexOfName(kTrapNames, name) : -1;
    return index < 0 ? kDzTrapTypeNone : static_cast<kDzTrapType>(index);
}
