/*
 * Reads a trap progression: each element of "data" becomes a round whose traps go to the top or
 * bottom rail by their "isTop" flag. The parse works on a copy of the caller's progression, so
 * rounds are appended to any already there. The copy replaces the original only when the text
 * reads without error.
 */
#include "game/app/data/dzTrapProgression.h"

#include "game/app/data/dzJsonField.h"

namespace {

int32_t trapFlagsFromList(const dzJsonField& flags)
{
    const Json::Value& list = flags.value();
    // A missing, scalar or empty-array "flags" gives the default 1; an empty object passes this
    // test and yields 0, since forEach then visits nothing.
    if (!flags.isContainer() || (list.isArray() && list.empty())) {
        return 1;
    }
    int32_t bits = 0;
    flags.forEach([&bits](const std::string&, const dzJsonField& flag) {
        const int number = flag.asInt();
        if (number >= 1 && number <= 4) {
            // Example: flags [1, 3] give 2 | 8 = 10; [5] gives 0.
            bits |= 1 << number;
        }
    });
    return bits;
}

dzTrapPlanEntry readEntry(const dzJsonField& trap)
{
    dzTrapPlanEntry entry;
    entry.type = trapTypeFromName(trap["identifier"].asString());
    entry.level = trap["level"].asInt();
    entry.flags = trapFlagsFromList(trap["flags"]);
    return entry;
}

} // namespace

bool parseTrapProgressionData(const char* text, dzTrapProgression& progression, const char* source)
{
    dzTrapProgression parsed = progression;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        parsed.id = root["id"].asInt();
        parsed.name = root["name"].asString();
        root["data"].forEach([&parsed](const std::string&, const dzJsonField& roundData) {
            dzTrapRound round;
            round.allowDuplicateTraps = roundData["allowDuplicateTraps"].asBool();
            roundData["traps"].forEach([&round](const std::string&, const dzJsonField& trap) {
                // A trap without "isTop" goes to the bottom rail.
                auto& rail = trap["isTop"].asBool() ? round.topTraps : round.bottomTraps;
                rail.push_back(readEntry(trap));
            });
            parsed.rounds.push_back(std::move(round));
        });
    });
    if (ok) {
        progression = std::move(parsed);
    }
    return ok;
}
