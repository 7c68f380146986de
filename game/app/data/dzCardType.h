#pragma once

#include <cstdint>
#include <string>

// The power-up card kinds. 14 is unused; 15 means no card everywhere.
enum kDzCardType : int32_t {
    kDzCardTypeShield = 0,
    kDzCardTypeMagnet = 1,
    kDzCardTypeGreed = 2,
    kDzCardTypeAthlete = 3,
    kDzCardTypeClouds = 4,
    kDzCardTypeRocketBoots = 5,
    kDzCardTypeCyclops = 6,
    kDzCardTypeInvincible = 7,
    kDzCardTypeWings = 8,
    kDzCardTypeInvisible = 9,
    kDzCardTypeMini = 10,
    kDzCardTypeBarrels = 11,
    kDzCardTypeShockwave = 12,
    kDzCardTypeVerticalLoop = 13,
    kDzCardTypeNone = 15,
};

// The kind of a card name ("shield" 0 ... "vertical_loop" 13), by exact,
// case-sensitive comparison; kDzCardTypeNone for any other text.
kDzCardType cardTypeFromString(const std::string& name);
