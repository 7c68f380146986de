/*
 * Builds a coin configuration in a scratch record and moves it over the caller's only when the
 * whole text reads without a kind error.
 */
#include "game/app/data/dzCoinConfig.h"

#include "game/app/data/dzJsonField.h"

bool parseCoinConfigData(const char* text, dzCoinConfig& config, const char* source)
{
    dzCoinConfig parsed;
    const bool ok = dzReadDataText(text, source, [&parsed](const dzJsonField& root) {
        const dzJsonField values = root["values"];
        const dzJsonField frictions = root["frictions"];
        const dzJsonField decayDurations = root["decayDuration"];
        // Only kinds named under "values" are created; a kind listed only in "frictions" or
        // "decayDuration" is ignored, and a missing friction or duration reads as 0.
        for (const std::string& kind : values.memberNames()) {
            dzCoinConfigEntry entry;
            entry.value = values[kind.c_str()].asInt();
            entry.friction = frictions[kind.c_str()].asFloat();
            entry.decayDuration = decayDurations[kind.c_str()].asFloat();
            parsed.coins.emplace(kind, entry);
        }
        // If "rounds" is an object, its values are taken in member-name order, not file order.
        root["rounds"].forEach([&parsed](const std::string&, const dzJsonField& round) {
            parsed.rounds.push_back(round.asInt());
        });
    });
    if (ok) {
        config = std::move(parsed);
    }
    return ok;
}
