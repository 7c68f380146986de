/*
 * Chooses the top and bottom trap entries for each round from the loaded progression, steering
 * clear of exclusions. load must run before pickTraps, and it clears lastTop and lastBottom.
 * pickTraps reads those last picks and writes them back each time, so each call depends on the
 * calls before it. Every random draw goes through draw(), so the number and order of draws fix the
 * result for a given seed.
 */
#include "game/traps/dzTrapPlan.h"

#include "game/app/data/dzScrambledDataFile.h"
#include "game/arena/dzArenaServices.h"

#include <algorithm>
#include <vector>

namespace {

// All draws come from the arena's source. Adding or dropping a call here shifts every later draw
// in a seeded round.
int32_t draw()
{
    return dzArenaServices::get().random();
}

} // namespace

bool dzTrapPlan::load(const std::string& progressionPath, const std::string& exclusionsPath)
{
    // Both parts are reset before parsing, so a file that fails to load cannot leave the previous
    // scene's data in place.
    progression = dzTrapProgression();
    exclusions = dzTrapExclusions();
    loadDataFile(progressionPath, &parseTrapProgressionData, progression);
    loadDataFile(exclusionsPath, &parseExclusionsData, exclusions);
    lastTop = kDzTrapTypeNone;
    lastBottom = kDzTrapTypeNone;
    return true;
}

dzTrapPick dzTrapPlan::pickTraps(int32_t roundIndex, bool forced, bool side)
{
    const std::vector<dzTrapRound>& rounds = progression.rounds;
    if (rounds.empty()) {
        return {};
    }
    const int32_t lastIndex = static_cast<int32_t>(rounds.size()) - 1;
    // An index past the end uses the last round and a negative one uses the first. With 5 rounds,
    // 7 gives round 4 and -1 gives round 0.
    const dzTrapRound& round = rounds[static_cast<size_t>(std::clamp(roundIndex, 0, lastIndex))];
    if (round.topTraps.empty() && round.bottomTraps.empty()) {
        return {};
    }
    if (!forced) {
        side = draw() % 2 == 0;
    }
    // At least one list is non-empty here, so firstList is never empty and the modulo below never
    // divides by 0. If bottom is empty, top goes first whatever side says.
    const bool topFirst = (!round.topTraps.empty() && side) || round.bottomTraps.empty();
    const std::vector<dzTrapPlanEntry>& firstList = topFirst ? round.topTraps : round.bottomTraps;
    const std::vector<dzTrapPlanEntry>& partnerList = topFirst ? round.bottomTraps : round.topTraps;
    const int32_t lastFirst = topFirst ? lastTop : lastBottom;
    const int32_t lastPartner = topFirst ? lastBottom : lastTop;
    const bool duplicates = round.allowDuplicateTraps;

    const dzTrapPlanEntry* first = nullptr;
    const size_t count = firstList.size();
    // The scan starts at a random entry and wraps around. With 3 entries and start 2 it tries 2,
    // 0, then 1.
    const size_t start = static_cast<size_t>(draw()) % count;
    for (size_t i = 0; i < count && !first; ++i) {
        const dzTrapPlanEntry& entry = firstList[(start + i) % count];
        if (duplicates || entry.type != lastFirst) {
            first = &entry;
        }
    }
    if (!first) {
        if (forced) {
            lastTop = kDzTrapTypeNone;
            lastBottom = kDzTrapTypeNone;
            return {};
        }
        // The retry is forced, so it never recurses again. If the other list is empty, topFirst
        // comes out the same, the same list fails again and both last picks are cleared.
        return pickTraps(roundIndex, true, !topFirst);
    }

    // A partner whose flags are exactly 1 must also pass the exclusions, keyed on rail order and
    // both types. Flags of 0 already fail the shared-bit test.
    const auto qualifies = [&](const dzTrapPlanEntry& partner) {
        return (partner.flags & first->flags) != 0 && (duplicates || partner.type != lastPartner)
            && (partner.flags != 1 || !exclusions.isExcluded(topFirst, first->type, partner.type));
    };
    // Counting first lets one draw choose among the qualifiers. With 3 candidates and a draw of 7,
    // wanted is 1, so the second qualifying entry is taken. No draw happens when nothing
    // qualifies.
    const auto candidates = std::count_if(partnerList.begin(), partnerList.end(), qualifies);
    const dzTrapPlanEntry* partner = nullptr;
    if (candidates > 0) {
        auto wanted = draw() % candidates;
        for (const dzTrapPlanEntry& entry : partnerList) {
            if (qualifies(entry) && wanted-- == 0) {
                partner = &entry;
                break;
            }
        }
    }

    // The pick is mapped back to (top, bottom) order. A null partner sets its rail's last pick to
    // none, so that rail has no repeat restriction next round.
    const dzTrapPick pick = topFirst ? dzTrapPick(first, partner) : dzTrapPick(partner, first);
    lastTop = pick.first ? pick.first->type : kDzTrapTypeNone;
    lastBottom = pick.second ? pick.second->type : kDzTrapTypeNone;
    return pick;
}
