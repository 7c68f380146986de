/*
 * Checks the leaderboard paging value, which holds an entry count, the first entry of the shown
 * page and a cursor. Each move returns a new paging that the tests compare with one built field by
 * field. The expected numbers assume pages of ten rows, so 25 entries give pages at 0, 10 and 20,
 * with five rows on the last.
 */
#include "game/frontend/dzMenuArcadeLeaderboards.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Paging = dzLeaderboardPaging;

// Builds a paging from count, pageStart and cursor directly, so an expectation can name a state
// without going through first or any move.
Paging at(int count, int pageStart, int cursor)
{
    Paging paging;
    paging.count = count;
    paging.pageStart = pageStart;
    paging.cursor = cursor;
    return paging;
}

TEST(LeaderboardPaging, PageDownVisitsEveryPageAndStopsOnTheLast)
{
    struct Case {
        int count;
        std::vector<int> starts;
        int lastRowsShown;
    };
    // Each case lists the page starts that page-downs should meet; an empty list stays on one page
    // at 0 with no rows.
    for (const Case& c : { Case { 9, { 0 }, 9 }, Case { 20, { 0, 10 }, 10 }, Case { 25, { 0, 10, 20 }, 5 },
             Case { 0, { 0 }, 0 } }) {
        SCOPED_TRACE(c.count);
        Paging paging = Paging::first(c.count, false, false, 0);
        std::vector<int> starts { paging.pageStart };
        while (paging.canPageDown()) {
            paging = paging.pageDown(true);
            starts.push_back(paging.pageStart);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(paging.rowsShown(), c.lastRowsShown);
        // Paging down past the last page must leave pageStart where it is rather than run beyond
        // count.
        EXPECT_EQ(paging.pageDown(false).pageStart, paging.pageStart) << "no page after the last";
        EXPECT_EQ(paging.canPageUp(), c.starts.size() > 1);
    }
}

TEST(LeaderboardPaging, AroundTheUserOpensOnTheOwnPage)
{
    // With both flags set, the page is the one holding the index and the cursor sits on it: 47
    // lies on the page starting at 40.
    EXPECT_EQ(Paging::first(100, true, true, 47), at(100, 40, 47));
    EXPECT_EQ(Paging::first(100, true, true, 11), at(100, 10, 11));
    EXPECT_EQ(Paging::first(100, false, true, 47), at(100, 0, 0)) << "other views open on the first page";
    EXPECT_EQ(Paging::first(100, true, false, 47), at(100, 0, 0));
    // Index 99 of 30 entries becomes entry 29, whose page starts at 20.
    EXPECT_EQ(Paging::first(30, true, true, 99), at(30, 20, 29)) << "an index past the list is its last entry";
}

TEST(LeaderboardPaging, CursorTurnsThePageAtItsEdgesAndStopsAtTheEnds)
{
    Paging paging = at(25, 0, 0);
    std::vector<int> startsSeen;
    // Thirty single steps overrun 25 entries, so the cursor must stop at 24.
    for (int step = 0; step < 30; ++step) {
        paging = paging.cursorDown(1);
        if (startsSeen.empty() || startsSeen.back() != paging.pageStart) {
            startsSeen.push_back(paging.pageStart);
        }
        if (paging.cursor == 10) {
            EXPECT_EQ(paging.pageStart, 10) << "the page turns as the cursor reaches it";
        }
    }
    EXPECT_EQ(startsSeen, (std::vector<int> { 0, 10, 20 }));
    EXPECT_EQ(paging.cursor, 24);
    // Five steps up from 24 reach 19, on the page starting at 10, so the page turns back once.
    paging = paging.cursorUp(5);
    EXPECT_EQ(paging, at(25, 10, 19));
    for (int step = 0; step < 30; ++step) {
        paging = paging.cursorUp(1);
    }
    EXPECT_EQ(paging, at(25, 0, 0));
    EXPECT_EQ(at(0, 0, 0).cursorDown(1), at(0, 0, 0)) << "an empty list has nothing to move to";
}

TEST(LeaderboardPaging, PagingMovesTheCursorAlongWhenAsked)
{
    // With true the cursor keeps its offset in the page: 3 becomes 13 as the page moves by ten,
    // and 18 would be 28 but stops at 24.
    EXPECT_EQ(at(25, 0, 3).pageDown(true), at(25, 10, 13));
    EXPECT_EQ(at(25, 10, 13).pageDown(true), at(25, 20, 23));
    EXPECT_EQ(at(25, 10, 18).pageDown(true), at(25, 20, 24)) << "the cursor stops at the last entry";
    EXPECT_EQ(at(25, 20, 24).pageUp(true), at(25, 10, 14));
    // With false only the page moves, and cursor 14 stays even though the page no longer holds it.
    EXPECT_EQ(at(25, 10, 4 + 10).pageUp(false), at(25, 0, 14));
    EXPECT_EQ(at(25, 0, 5).pageUp(true), at(25, 0, 0));
}

} // namespace
