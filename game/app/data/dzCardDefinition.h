#pragma once

#include "game/app/data/dzCardType.h"
#include "game/app/data/dzParameterLists.h"

#include <cstdint>
#include <map>

// The tuning of one power-up card kind, from "TVL_cards.dat".
struct dzCardDefinition {
    int32_t levels = 0;
    kDzCardType type = kDzCardTypeNone;
    // Parameter name ("duration") -> one value per strength level.
    dzParameterLists parameters;
};

using dzCardTable = std::map<kDzCardType, dzCardDefinition>;

// Replaces the table with the active cards of the "cards" member (an object,
// member-name order, or an array), each under its kind; the first card of a
// kind wins. False, with a log line naming the source and the member, when the
// text is not a JSON object or a member has the wrong kind; the table is then
// unchanged.
bool parseCardsData(const char* text, dzCardTable& cards, const char* source = "TVL_cards.dat");
