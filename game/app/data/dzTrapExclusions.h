#pragma once

#include "game/app/data/dzTrapType.h"

#include <cstdint>
#include <map>
#include <vector>

// Trap kinds that must not come together: kind -> the kinds excluded next to
// it, per rail, in file order.
struct dzTrapExclusions {
    // Whether the bottom table (bottomTable true) or the top table lists other
    // under key.
    bool isExcluded(bool bottomTable, int32_t key, int32_t other) const;

    std::map<kDzTrapType, std::vector<kDzTrapType>> top;
    std::map<kDzTrapType, std::vector<kDzTrapType>> bottom;
};

// Replaces both maps with the entries of "exclusions"; an entry whose "isTop"
// is true goes to top, every other to bottom; repeated pairs are listed again.
// False, with a log line naming the source and the member, when the text is
// not a JSON object or a member has the wrong kind; the record is then
// unchanged.
bool parseExclusionsData(
    const char* text, dzTrapExclusions& exclusions, const char* source = "TVL_exclusions.dat");
