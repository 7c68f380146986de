#pragma once

#include <cstdint>
#include <string>

// The trap carrier kinds named by the data files. 30 is unused; 31 is none.
enum kDzTrapType : int32_t {
    kDzTrapTypeRocket = 0,
    kDzTrapTypeLaser = 1,
    kDzTrapTypeBoulder = 2,
    kDzTrapTypeBoulderBouncing = 3,
    kDzTrapTypeWaterCannon = 4,
    kDzTrapTypeWaterFiller = 5,
    kDzTrapTypeWind = 6,
    kDzTrapTypeSweeper = 7,
    kDzTrapTypeSweeperReverse = 8,
    kDzTrapTypeGoo = 9,
    kDzTrapTypeSandWorm = 10,
    kDzTrapTypeRocketRow = 11,
    kDzTrapTypeRocketRowArenaThree = 12,
    kDzTrapTypeSun = 13,
    kDzTrapTypeLightning = 14,
    kDzTrapTypeNailgun = 15,
    kDzTrapTypeLaserRow = 16,
    kDzTrapTypeLoopBlocker = 17,
    kDzTrapTypeLoopBlockerMoving = 18,
    kDzTrapTypeRocketHeat = 19,
    kDzTrapTypeGattler = 20,
    kDzTrapTypeBarrelManipulator = 21,
    kDzTrapTypeSweeperArray = 22,
    kDzTrapTypeObstacleDropper = 23,
    kDzTrapTypeBeehive = 24,
    kDzTrapTypeStickySmoke = 25,
    kDzTrapTypeRocketTripod = 26,
    kDzTrapTypeBirds = 27,
    kDzTrapTypeBoulderStill = 28,
    kDzTrapTypeBoulderBouncingStill = 29,
    kDzTrapTypeNone = 31,
};
// The kinds run from 0 to kDzTrapTypeCount - 1; a new kind comes last and moves it.
constexpr int32_t kDzTrapTypeCount = kDzTrapTypeBoulderBouncingStill + 1;

// The kind of a trap name ("rocket" 0 ... "boulderBouncingStill" 29), by exact,
// case-sensitive comparison; kDzTrapTypeNone for any other text, null included.
kDzTrapType trapTypeFromName(const char* name);
inline kDzTrapType trapTypeFromName(const std::string& name)
{
    return trapTypeFromName(name.c_str());
}
