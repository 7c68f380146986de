/*
 * Reads pairs of trap kinds that must not be combined into separate top and bottom maps, and
 * answers lookups on those maps.
 */
#include "game/app/data/dzTrapExclusions.h"

#include "game/app/data/dzJsonField.h"

#include <algorithm>

bool parseExclusionsData(const char* text, dzTrapExclusions& exclusions, const char* source)
{
    dzTrapExclusions parsed;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        root["exclusions"].forEach([&parsed](const std::string&, const dzJsonField& entry) {
            // A missing "isTop" reads as false, so that entry lands in bottom; an unknown name on
            // either side maps to kDzTrapTypeNone.
            auto& map = entry["isTop"].asBool() ? parsed.top : parsed.bottom;
            const kDzTrapType kind = trapTypeFromName(entry["identifier"].asString());
            map[kind].push_back(trapTypeFromName(entry["exclusion_identifier"].asString()));
        });
    });
    if (ok) {
        exclusions = std::move(parsed);
    }
    return ok;
}

bool dzTrapExclusions::isExcluded(bool bottomTable, int32_t key, int32_t other) const
{
    const auto& table = bottomTable ? bottom : top;
    // The integers are cast to kinds without a range check; a key with no entry gives false, and
    // the kind list is searched linearly.
    const auto found = table.find(static_cast<kDzTrapType>(key));
    return found != table.end()
        && std::find(found->second.begin(), found->second.end(), static_cast<kDzTrapType>(other))
        != found->second.end();
}
