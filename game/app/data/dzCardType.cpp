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

} // namespace

kDzCardType cardTypeFromString(const std::string& name)
{
    const int index = dzIndexOfName(kCardNames, name);
    return index < 0 ? kDzCardTypeNone : static_cast<kDzCardType>(index);
}
