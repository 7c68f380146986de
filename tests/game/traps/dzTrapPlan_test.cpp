/*
 * Tests how the trap plan picks a top and a bottom trap for a round. It draws a rail to start
 * from, draws a start index on that rail, and walks the entries with wrap-around past repeats of
 * its last picks; it then chooses a partner on the other rail by flags and exclusions. Every
 * random draw comes from a scripted queue installed in the arena services, so each case lists, in
 * order, exactly the draws the plan should take. An unscripted draw or a leftover one fails the
 * test. lastTop and lastBottom carry over from one pick to the next and drive the repeat rule.
 */
#include "game/traps/dzTrapPlan.h"

#include "game/arena/dzArenaServices.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

namespace {

// The defaults are level 0 and flags 1, which the partner tests treat as listing no values.
dzTrapPlanEntry entry(kDzTrapType type, int32_t flags = 1, int32_t level = 0)
{
    return dzTrapPlanEntry { type, level, flags };
}

// Duplicates default to false, so a round refuses repeats of the last picks unless it opts in.
dzTrapRound round(std::initializer_list<dzTrapPlanEntry> tops, std::initializer_list<dzTrapPlanEntry> bottoms,
    bool duplicates = false)
{
    return dzTrapRound { tops, bottoms, duplicates };
}

// A missing pick maps to kDzTrapTypeNone so that expectations can compare plain type values.
int32_t typeOf(const dzTrapPlanEntry* picked)
{
    return picked ? picked->type : kDzTrapTypeNone;
}

// The plan draws from the arena's random source: the test scripts each draw
// and checks that the plan used all of them.
class TrapPlanTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The installed source pops the queue. When the queue is empty it records a failure and
        // returns 0, so the pick can still finish.
        dzArenaServices::get().random = [this] {
            if (draws.empty()) {
                ADD_FAILURE() << "an unscripted draw";
                return 0;
            }
            const int value = draws.front();
            draws.pop_front();
            return value;
        };
    }
    void TearDown() override
    {
        EXPECT_TRUE(draws.empty()) << draws.size() << " scripted draws unused";
        // reset removes the scripted source so it does not outlive the fixture.
        dzArenaServices::reset();
    }

    void expectPick(int32_t roundIndex, int32_t top, int32_t bottom)
    {
        // Every pick in these tests passes false and true. The helper also checks that the plan
        // records what it picked, None included, as its last picks.
        const dzTrapPick pick = plan.pickTraps(roundIndex, false, true);
        EXPECT_EQ(typeOf(pick.first), top);
        EXPECT_EQ(typeOf(pick.second), bottom);
        EXPECT_EQ(plan.lastTop, top);
        EXPECT_EQ(plan.lastBottom, bottom);
    }

    dzTrapPlan plan;
    std::deque<int> draws;
};

TEST_F(TrapPlanTest, ARailWithoutEntriesNeverStartsTheRound)
{
    struct Case {
        const char* name;
        dzTrapRound round;
        int sideDraw;
        int32_t top;
        int32_t bottom;
    };
    const Case cases[] = {
        // The side draw says bottom first; only the top has entries.
        { "top only", round({ entry(kDzTrapTypeRocket) }, {}), 1, kDzTrapTypeRocket, kDzTrapTypeNone },
        // The side draw says top first; only the bottom has entries.
        { "bottom only", round({}, { entry(kDzTrapTypeGoo) }), 0, kDzTrapTypeNone, kDzTrapTypeGoo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.progression.rounds = { c.round };
        // Whatever the side draw says, the rail that has entries is picked. The second draw is the
        // start index on that rail, and the empty partner rail takes no draw.
        draws = { c.sideDraw, 0 };
        expectPick(0, c.top, c.bottom);
    }
}

TEST_F(TrapPlanTest, TheFirstPickWrapsFromItsRandomStartPastRepeats)
{
    plan.progression.rounds
        = { round({ entry(kDzTrapTypeRocket), entry(kDzTrapTypeGattler), entry(kDzTrapTypeBirds) }, {}) };
    plan.lastTop = kDzTrapTypeBirds;
    // Starts at birds (index 2), a repeat, and wraps to rocket.
    draws = { 0, 2 };
    expectPick(0, kDzTrapTypeRocket, kDzTrapTypeNone);
}

TEST_F(TrapPlanTest, ARepeatedTopFallsBackToTheBottomAndAllRepeatsGiveNone)
{
    plan.progression.rounds = { round({ entry(kDzTrapTypeRocket) }, { entry(kDzTrapTypeGoo) }) };
    plan.lastTop = kDzTrapTypeRocket;
    // Top first finds only the repeat; the retry starts from the bottom and
    // refuses the repeated top as a partner too.
    draws = { 0, 0, 0 };
    expectPick(0, kDzTrapTypeNone, kDzTrapTypeGoo);

    plan.lastTop = kDzTrapTypeRocket;
    plan.lastBottom = kDzTrapTypeGoo;
    draws = { 0, 0, 0 };
    // When both repeats are refused, both rails pick None, and the None picks become lastTop and
    // lastBottom, which frees the next pick.
    expectPick(0, kDzTrapTypeNone, kDzTrapTypeNone);

    // After a round without traps anything may come again.
    draws = { 0, 0, 0 };
    expectPick(0, kDzTrapTypeRocket, kDzTrapTypeGoo);
}

TEST_F(TrapPlanTest, DuplicatesAllowedAcceptTheFirstEntryTriedAndRepeatPartners)
{
    plan.progression.rounds
        = { round({ entry(kDzTrapTypeRocket), entry(kDzTrapTypeGattler) }, { entry(kDzTrapTypeGoo) }, true) };
    plan.lastTop = kDzTrapTypeRocket;
    plan.lastBottom = kDzTrapTypeGoo;
    // The three draws are side, start and partner. The entry at the drawn start is taken even
    // though it repeats lastTop, and goo is paired even though it repeats lastBottom.
    draws = { 0, 0, 0 };
    expectPick(0, kDzTrapTypeRocket, kDzTrapTypeGoo);
}

TEST_F(TrapPlanTest, PartnersPairByFlagsAndTheDrawChoosesAmongCandidates)
{
    struct Case {
        const char* name;
        int32_t firstFlags;
        int partnerDraw;
        int32_t bottom;
    };
    // Bottom candidates: goo without flags (1), birds listing 2 (4), worm
    // listing 1 and 2 (2 | 4), nail gun listing only 5 (0).
    const Case cases[] = {
        { "no flags pairs with no flags", 1, 0, kDzTrapTypeGoo },
        { "a shared listed value", 2, 0, kDzTrapTypeSandWorm },
        { "the draw picks among candidates", 4, 1, kDzTrapTypeSandWorm },
        { "the draw picks among candidates, first", 4, 0, kDzTrapTypeBirds },
        { "flags 0 pair with nothing", 0, -1, kDzTrapTypeNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.progression.rounds = { round({ entry(kDzTrapTypeRocket, c.firstFlags) },
            { entry(kDzTrapTypeGoo, 1), entry(kDzTrapTypeBirds, 4), entry(kDzTrapTypeSandWorm, 2 | 4),
                entry(kDzTrapTypeNailgun, 0) }) };
        plan.lastTop = kDzTrapTypeNone;
        plan.lastBottom = kDzTrapTypeNone;
        // The side and start draws are always taken. A partner draw is queued only when the case
        // has candidates, so the flags-0 case takes just two draws. With flags 4, birds and worm
        // qualify, and draw 0 gives birds while draw 1 gives worm, in entry order.
        draws = { 0, 0 };
        if (c.partnerDraw >= 0) {
            draws.push_back(c.partnerDraw);
        }
        expectPick(0, kDzTrapTypeRocket, c.bottom);
    }
}

TEST_F(TrapPlanTest, ExclusionsCountOnlyUnderTheFirstPicksTypeForPartnersWithoutFlags)
{
    struct Case {
        const char* name;
        bool bottomTable;
        kDzTrapType key;
        kDzTrapType excluded;
        int32_t partnerFlags;
        int32_t bottom;
    };
    const Case cases[] = {
        { "excluded under the first pick", true, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, 1,
            kDzTrapTypeNone },
        { "listed under the partner's type", true, kDzTrapTypeWaterFiller, kDzTrapTypeWaterCannon, 1,
            kDzTrapTypeWaterFiller },
        { "listed in the top table", false, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, 1,
            kDzTrapTypeWaterFiller },
        { "a partner with flags is not checked", true, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, 2,
            kDzTrapTypeWaterFiller },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.exclusions = dzTrapExclusions();
        (c.bottomTable ? plan.exclusions.bottom : plan.exclusions.top)[c.key] = { c.excluded };
        plan.progression.rounds = { round({ entry(kDzTrapTypeWaterCannon, c.partnerFlags) },
            { entry(kDzTrapTypeWaterFiller, c.partnerFlags) }) };
        plan.lastTop = kDzTrapTypeNone;
        plan.lastBottom = kDzTrapTypeNone;
        draws = { 0, 0 };
        // A refused partner leaves no candidates, so no partner draw is taken.
        if (c.bottom != kDzTrapTypeNone) {
            draws.push_back(0);
        }
        expectPick(0, kDzTrapTypeWaterCannon, c.bottom);
    }
}

TEST_F(TrapPlanTest, RoundIndexesAreClampedToTheRounds)
{
    plan.progression.rounds
        = { round({ entry(kDzTrapTypeRocket) }, {}, true), round({ entry(kDzTrapTypeGattler) }, {}, true) };
    // -5 clamps to the first round and 99 to the last. Duplicates are on so that the previous
    // case's pick does not count as a repeat.
    const std::pair<int32_t, int32_t> cases[]
        = { { -5, kDzTrapTypeRocket }, { 1, kDzTrapTypeGattler }, { 99, kDzTrapTypeGattler } };
    for (const auto& [index, top] : cases) {
        SCOPED_TRACE(index);
        draws = { 0, 0 };
        expectPick(index, top, kDzTrapTypeNone);
    }
}

TEST_F(TrapPlanTest, NoRoundsOrAnEmptyRoundPickNothingAndKeepTheLastPicks)
{
    plan.lastTop = kDzTrapTypeRocket;
    // With no rounds, or an empty round, the pick takes no draws (any draw would be unscripted)
    // and keeps lastTop, unlike a pick of None.
    EXPECT_EQ(plan.pickTraps(0, false, true), dzTrapPick());
    plan.progression.rounds = { round({}, {}) };
    EXPECT_EQ(plan.pickTraps(0, false, true), dzTrapPick());
    EXPECT_EQ(plan.lastTop, kDzTrapTypeRocket);
}

TEST_F(TrapPlanTest, LoadingMissingFilesLeavesAnEmptyPlan)
{
    plan.progression.rounds = { round({ entry(kDzTrapTypeRocket) }, {}) };
    plan.lastTop = kDzTrapTypeRocket;
    // load succeeds even when both files are missing. It resets the rounds, sets the id to -1 and
    // clears lastTop.
    EXPECT_TRUE(plan.load("missing_progression.dat", "missing_exclusions.dat"));
    EXPECT_TRUE(plan.progression.rounds.empty());
    EXPECT_EQ(plan.progression.id, -1);
    EXPECT_EQ(plan.lastTop, kDzTrapTypeNone);
    EXPECT_EQ(plan.pickTraps(0, false, true), dzTrapPick());
}

} // namespace
