#include "game/app/data/dzCardType.h"

#include "game/app/data/dzNameTable.h"

#include <iterator>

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
static_assert(std::size(kCardNames) == kDzCardTypeVerticalLoop + 1, "one name per card kind");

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

} // namespace

kDzCardType cardTypeFromString(const std::string& name)
{
    const int index = dzIndexOfName(kCardNames, name);
    return index < 0 ? kDzCardTypeNone : static_cast<kDzCardType>(index);
}

const char* cardTierOneImage(kDzCardType type)
{
    const auto index = static_cast<uint32_t>(type);
    return index < std::size(kTierOneImages) ? kTierOneImages[index] : nullptr;
}
