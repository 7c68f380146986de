#pragma once

#include <array>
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

struct dzCardTypeName {
    const char* name;
    kDzCardType type;
};

// The fourteen card names with their kinds, in the order the shop lists them
// (rocket_boots comes after shockwave).
extern const std::array<dzCardTypeName, 14> kCardTypeNames;

// The kind of the first kCardTypeNames entry whose name equals name exactly
// (case-sensitive); kDzCardTypeNone for any other text and for null.
kDzCardType cardTypeFromName(const char* name);

// The kind of a card name ("shield" 0 ... "vertical_loop" 13), by exact,
// case-sensitive comparison; kDzCardTypeNone for any other text.
kDzCardType cardTypeFromString(const std::string& name);

// The name of kinds 0 to 13 ("rocket_boots"); "invalid" for any other value.
const char* cardTypeName(kDzCardType type);

// Frame name of the card's tier-one image for kinds 0 to 13; null otherwise.
const char* cardTierOneImage(kDzCardType type);

// Frame name of the card's menu image for kinds 0 to 13; null otherwise.
const char* cardMenuImage(kDzCardType type);
