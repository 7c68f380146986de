/*
 * Reads the challenge list into the shared challenge setup table. Each member of the root object
 * is checked by its name, arena and sub-mode. A member that fails any check is logged and skipped
 * without failing the parse, and the rest become campaign setups collected in a scratch map. The
 * table is swapped in only when dzReadDataText reports success, so a kind error anywhere leaves
 * the previous table in place.
 */
#include "game/app/data/dzChallengeData.h"

#include "engine/foundation/Log.h"
#include "game/app/data/dzJsonField.h"
#include "game/app/data/dzNameTable.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzStringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr const char* kArenaNames[] = { "one", "two", "three" };
// Indexed by kDzGameSubMode.
constexpr const char* kSubModeNames[] = {
    "challenge_balloons",
    "challenge_spotlight",
    "challenge_followup",
    "challenge_cauldrons",
    "challenge_barrels",
    "challenge_bombs",
};

// n of a member named "challenge_" + n (at most four digits), -1 for any other name.
int challengeNumber(const std::string& name)
{
    // The four-digit cap keeps atoi within int range (at most 9999) and rejects names like
    // "challenge_123456"; a second piece with a sign or any other non-digit character also rejects
    // the name.
    const std::vector<std::string> pieces = splitOnUnderscore(name);
    if (pieces.size() != 2 || pieces[0] != "challenge" || pieces[1].size() > 4
        || !std::all_of(
            pieces[1].begin(), pieces[1].end(), [](unsigned char c) { return std::isdigit(c); })) {
        return -1;
    }
    // Leading zeros are accepted: "challenge_007" gives 7.
    return std::atoi(pieces[1].c_str());
}

} // namespace

bool parseChallengesData(const char* text, const char* source)
{
    std::map<std::string, dzGameSetup> parsed;
    const bool ok = dzReadDataText(text, source, [&parsed, source](const dzJsonField& root) {
        for (const std::string& name : root.memberNames()) {
            const dzJsonField challenge = root[name.c_str()];
            const std::string arenaName = challenge["arena"].asString();
            const std::string subModeName = challenge["gameSubMode"].asString();
            const int number = challengeNumber(name);
            const int arena = dzIndexOfName(kArenaNames, arenaName);
            const int subMode = dzIndexOfName(kSubModeNames, subModeName);
            // All three lookups run before this test, so the log line can show both the arena and
            // the sub-mode as read; a missing member reads as empty text and fails its lookup.
            if (number < 0 || arena < 0 || subMode < 0) {
                engine::logMessage("data file '%s': challenge '%s' skipped (arena '%s', sub-mode '%s')",
                    source, name.c_str(), arenaName.c_str(), subModeName.c_str());
                continue;
            }
            dzGameSetup setup;
            // Arena index 0, 1 or 2 stands for "one", "two" or "three"; the sub-mode index is cast
            // straight to kDzGameSubMode, so kSubModeNames must follow that enum's order.
            setup.set(arena, kDzGameModeCampaign, static_cast<kDzGameSubMode>(subMode),
                challenge["identifier"].asString(), challenge["levelFileName"].asString(),
                challenge["progressionFileName"].asString(), challenge["configFileName"].asString());
            // The map key is the member name, which sorts as text ("challenge_10" before
            // "challenge_2"); the number itself is kept here.
            setup.params["challengeId"] = engine::Value(number);
            parsed.emplace(name, std::move(setup));
        }
    });
    if (ok) {
        // Replaced as a whole, so challenges missing from this text disappear from the table.
        challengeSetupTable = std::move(parsed);
    }
    return ok;
}
