#pragma once

#include "game/app/data/dzTrapType.h"

#include <cstdint>
#include <string>
#include <vector>

// One trap a round may bring on a rail.
struct dzTrapPlanEntry {
    kDzTrapType type = kDzTrapTypeNone;
    // Strength level: an index into the cart's parameter lists.
    int32_t level = 0;
    // Pairing bits: 1 when the entry lists no flags, else 2, 4, 8, 16 for the
    // listed 1, 2, 3, 4 (other numbers add nothing, so such a list gives 0).
    int32_t flags = 1;
};

// The candidates of one round for the top and the bottom rail.
struct dzTrapRound {
    std::vector<dzTrapPlanEntry> topTraps;
    std::vector<dzTrapPlanEntry> bottomTraps;
    // When false a rail never gets the kind it got in the previous round.
    bool allowDuplicateTraps = false;
};

// A parsed trap progression file: round r uses rounds[r - 1].
struct dzTrapProgression {
    std::string name;
    int32_t id = -1;
    std::vector<dzTrapRound> rounds;
};

// Sets name and id and appends one round per element of "data". False, with
// a log line naming the source and the member, when the text is not a JSON
// object or a member has the wrong kind; the progression is then unchanged.
bool parseTrapProgressionData(
    const char* text, dzTrapProgression& progression, const char* source = "trap progression");
