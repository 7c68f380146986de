#pragma once

#include "game/app/data/dzParameterLists.h"
#include "game/app/data/dzTrapType.h"

#include <cstdint>
#include <map>

// The tuning of one trap carrier kind, from "TVL_carts.dat".
struct dzCartDefinition {
    bool topPlacement = false;
    bool bottomPlacement = false;
    int32_t levels = 0;
    kDzTrapType type = kDzTrapTypeNone;
    // Parameter name -> one value per strength level.
    dzParameterLists parameters;
};

using dzCartTable = std::map<kDzTrapType, dzCartDefinition>;

// Adds the active carts of the "carts" member (an object, member-name order,
// or an array) to the table under their kind; a kind already in the table
// keeps its definition. False, with a log line naming the source and the
// member, when the text is not a JSON object or a member has the wrong kind;
// the table is then unchanged.
bool parseCartsData(const char* text, dzCartTable& carts, const char* source = "TVL_carts.dat");
