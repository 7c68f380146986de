/*
 * Maps card kinds to their names and image frame names, and names back to kinds. Three tables are
 * indexed by kind, so entry i belongs to kind i, and static_asserts keep their lengths equal to
 * the number of kinds 0 to 13. kCardTypeNames instead pairs each name with its kind explicitly, in
 * shop order. Lookups by kind go through entryOfKind, which yields null outside 0 to 13, so each
 * caller picks its own fallback. Name lookups compare exactly and give kDzCardTypeNone when
 * nothing matches.
 */
#include "game/app/data/dzCardType.h"

#include "game/app/data/dzNameTable.h"

#include <iterator>
#include <string_view>

namespace {

// Indexed by kind: entry i is the name of kind i.
constexpr const char* kCardNames[] = {
    "shield",
    "magnet",
    "greed",
    "athlete",
    "clouds",
    "rocket_boots",
    "cyclops",
    "invincible",
    "wings",
    "invisible",
    "mini",
    "barrels",
    "shockwave",
    "vertical_loop",
};
// The last kind is 13, so the table must hold exactly fourteen names. Adding a kind without a name
// fails to compile.
static_assert(std::size(kCardNames) == kDzCardTypeVerticalLoop + 1, "one name per card kind");

// These image tables follow kCardNames' order, so a reordered row would show the wrong card's
// image for a kind.
constexpr const char* kTierOneImages[] = {
    "TVL_cards_tier_1_shield.png",
    "TVL_cards_tier_1_magnet.png",
    "TVL_cards_tier_1_greed.png",
    "TVL_cards_tier_1_athlete.png",
    "TVL_cards_tier_1_cloudstep.png",
    "TVL_cards_tier_1_jetpack.png",
    "TVL_cards_tier_1_cyclops.png",
    "TVL_cards_tier_1_deathless.png",
    "TVL_cards_tier_1_wings.png",
    "TVL_cards_tier_1_ghost.png",
    "TVL_cards_tier_1_shrink.png",
    "TVL_cards_tier_1_barrels.png",
    "TVL_cards_tier_1_shockwave.png",
    "TVL_cards_tier_1_verticalloop.png",
};
static_assert(std::size(kTierOneImages) == std::size(kCardNames), "one image per card kind");

constexpr const char* kMenuImages[] = {
    "TVL_cards_menu_shield.png",
    "TVL_cards_menu_magnet.png",
    "TVL_cards_menu_greed.png",
    "TVL_cards_menu_athlete.png",
    "TVL_cards_menu_cloudstep.png",
    "TVL_cards_menu_jetpack.png",
    "TVL_cards_menu_cyclops.png",
    "TVL_cards_menu_deathless.png",
    "TVL_cards_menu_icarus.png",
    "TVL_cards_menu_ghost.png",
    "TVL_cards_menu_mini.png",
    "TVL_cards_menu_barrels.png",
    "TVL_cards_menu_shockwave.png",
    "TVL_cards_menu_vericalloop.png",
};
static_assert(std::size(kMenuImages) == std::size(kCardNames), "one menu image per card kind");

// Entry i of a per-kind table for kinds 0 to 13, null otherwise. The unsigned
// comparison turns negative kinds away too.
template <std::size_t N> const char* entryOfKind(const char* const (&table)[N], kDzCardType type)
{
    // kDzCardTypeNone (15) is not below 14, so it yields null like any other out-of-range kind.
    const auto index = static_cast<uint32_t>(type);
    return index < N ? table[index] : nullptr;
}

} // namespace

// The position of an entry here is not its kind (rocket_boots sits at position 12 but is kind 5),
// so callers must read the type field.
const std::array<dzCardTypeName, 14> kCardTypeNames = { {
    { "shield", kDzCardTypeShield },
    { "magnet", kDzCardTypeMagnet },
    { "greed", kDzCardTypeGreed },
    { "athlete", kDzCardTypeAthlete },
    { "clouds", kDzCardTypeClouds },
    { "cyclops", kDzCardTypeCyclops },
    { "invincible", kDzCardTypeInvincible },
    { "wings", kDzCardTypeWings },
    { "invisible", kDzCardTypeInvisible },
    { "mini", kDzCardTypeMini },
    { "barrels", kDzCardTypeBarrels },
    { "shockwave", kDzCardTypeShockwave },
    { "rocket_boots", kDzCardTypeRocketBoots },
    { "vertical_loop", kDzCardTypeVerticalLoop },
} };

kDzCardType cardTypeFromName(const char* name)
{
    if (name == nullptr) {
        return kDzCardTypeNone;
    }
    // The string_view comparison checks the text's characters against each name in shop order.
    const std::string_view wanted(name);
    for (const dzCardTypeName& entry : kCardTypeNames) {
        if (wanted == entry.name) {
            return entry.type;
        }
    }
    return kDzCardTypeNone;
}

kDzCardType cardTypeFromString(const std::string& name)
{
    // The position found in kCardNames is the kind itself, so "clouds" at position 4 gives
    // kDzCardTypeClouds.
    const int index = dzIndexOfName(kCardNames, name);
    return index < 0 ? kDzCardTypeNone : static_cast<kDzCardType>(index);
}

const char* cardTypeName(kDzCardType type)
{
    // Kinds 14 and 15 and negative values all fall back to "invalid".
    const char* name = entryOfKind(kCardNames, type);
    return name ? name : "invalid";
}

const char* cardTierOneImage(kDzCardType type)
{
    // Unlike cardTypeName, this returns null for kinds outside 0 to 13, so callers must check it
    // before use.
    return entryOfKind(kTierOneImages, type);
}

const char* cardMenuImage(kDzCardType type)
{
    return entryOfKind(kMenuImages, type);
}
