#include "game/app/data/dzTrapExclusions.h"

#include "game/app/data/dzJsonField.h"

bool parseExclusionsData(const char* text, dzTrapExclusions& exclusions, const char* source)
{
    dzTrapExclusions parsed;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        root["exclusions"].forEach([&parsed](const std::string&, const dzJsonField& entry) {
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
