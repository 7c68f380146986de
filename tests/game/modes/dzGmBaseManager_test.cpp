/*
 * Unit tests for dzGmBaseManager, the base of the challenge managers, built on an empty subclass,
 * a scene stub that reports whatever round state the test sets, and a delegate that records finish
 * results. Before each test the fixture resets the arena services and sets up a 30 by 20 grid of
 * 32-point cells. It attaches the grid to a world and initialises the manager with that world and
 * an empty player list. The tests cover finish reporting, play-time counting, timer cancellation
 * on stop, player lookup and cell positions. They also cover the spawn-cell chooser, whose
 * in-place shuffle is steered by replacing the services' random function.
 */
#include "game/modes/dzGmBaseManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Scheduler.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "game/modes/dzRoundStateSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// Adds nothing, so the base behaviour is tested with its defaults.
class TestManager : public dzGmBaseManager {
public:
    TestManager() = default;
};

struct TestScene : dzRoundStateSource {
    int32_t getState() const override { return state; }
    int32_t state = kDzSceneStateNone;
};

// Records each reported result in order; collected pickups are ignored.
struct RecordingModeDelegate : dzGameModeManagerDelegate {
    void gameModeDidFinish(dzGmBaseManager*, bool won) override { finishes.push_back(won); }
    void gameModeDidCollectPickup(dzGmBaseManager*, dzPickup*) override { }
    std::vector<bool> finishes;
};

// Cell index on the 30 x 20 grid of 32-point cells.
constexpr int cellAt(int col, int row)
{
    // With 30 columns per row, cellAt(14, 1) is 44 and cellAt(28, 1) is 58.
    return row * 30 + col;
}

class GmBaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting before and after each test keeps a random function installed by one test from
        // reaching the next.
        dzArenaServices::reset();
        // 32-point cells over 960 by 640 give 30 columns and 20 rows, 600 cells numbered 0 to 599.
        grid.init(32, 32, 960, 640, 0, 0);
        world.grid = &grid;
        manager.init(&world, nullptr, &players);
        manager.scene = &scene;
    }
    void TearDown() override { dzArenaServices::reset(); }

    void makeSolid(std::initializer_list<int> cells)
    {
        for (int cell : cells) {
            grid.setCellValue(kGbxCellSolid, cell);
        }
    }

    // Runs the chooser once per shuffle seed and collects the distinct answers.
    std::vector<int> answers(const std::vector<Vec2>& avoid, const std::vector<int>& candidates,
        const std::set<int>* occupied, float minDistance)
    {
        std::vector<int> results;
        for (int seed = 0; seed < 24; ++seed) {
            int state = seed;
            // A small linear sequence masked to 15 bits; the state is captured by reference so
            // each call advances it, and each seed gives a different shuffle.
            dzArenaServices::get().random = [&state] { return (state = state * 7 + 3) & 0x7fff; };
            // A fresh copy per seed, because chooseSpawnCell reorders the list it is given.
            std::vector<int> list = candidates;
            const int cell = manager.chooseSpawnCell(avoid, list, occupied, minDistance);
            if (std::find(results.begin(), results.end(), cell) == results.end()) {
                results.push_back(cell);
            }
        }
        // Sorted so a case compares the set of possible answers, whatever seed produced them.
        std::sort(results.begin(), results.end());
        return results;
    }

    gbxGrid grid;
    gbxWorld world;
    std::vector<gbxPlayer*> players;
    TestScene scene;
    TestManager manager;
};

// Only the first finish reaches the delegate; finish sets ended but leaves running true.
TEST_F(GmBaseManagerTest, FinishReportsOnlyTheFirstAndKeepsRunning)
{
    RecordingModeDelegate delegate;
    manager.delegate = &delegate;
    manager.start();
    manager.finish(true);
    manager.finish(false);
    EXPECT_EQ(delegate.finishes, std::vector<bool> { true });
    EXPECT_TRUE(manager.ended);
    EXPECT_TRUE(manager.running);

    // Never started and with no delegate, the manager still marks itself ended.
    TestManager silent;
    silent.finish(false);
    EXPECT_TRUE(silent.ended);
}

TEST_F(GmBaseManagerTest, PlayTimeCountsOnlyWhilePlaying)
{
    // Only the playing state adds the 0.5 s step to elapsed.
    const std::pair<int32_t, float> cases[] = { { kDzSceneStateCardSelection, 0.0f },
        { kDzSceneStateIntro, 0.0f }, { kDzSceneStatePlaying, 0.5f }, { kDzSceneStateGameOver, 0.0f } };
    for (const auto& [state, added] : cases) {
        manager.elapsed = 0.0f;
        scene.state = state;
        manager.update(0.5f);
        EXPECT_FLOAT_EQ(manager.elapsed, added) << "state " << state;
    }
}

TEST_F(GmBaseManagerTest, StopCancelsTheManagersTimers)
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    int fired = 0;
    manager.start();
    // A repeating timer targeted at the manager; stop must unschedule all of the manager's timers,
    // so a full second of updates fires none.
    scheduler->schedule([&fired](float) { ++fired; }, &manager, 0.0f, 0, 0.1f, false, "TestManager::tick");
    manager.stop();
    scheduler->update(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(manager.running);
}

TEST_F(GmBaseManagerTest, FindPlayerIsNullWithoutThatIndex)
{
    // An empty player list and an uninitialised manager both give null.
    EXPECT_EQ(manager.findPlayer(0), nullptr);
    TestManager unset;
    EXPECT_EQ(unset.findPlayer(0), nullptr);
}

TEST_F(GmBaseManagerTest, CellPositionIsTheCentreOfTheOffsetCell)
{
    // Cell 35 is column 5, row 1, centred at (176, 48); offsets are whole cells, so (0, 1) adds 32
    // to y and (-1, 0) takes 32 from x.
    const std::pair<Vec2, Vec2> cases[]
        = { { Vec2(0, 1), Vec2(176, 80) }, { Vec2(0, 0), Vec2(176, 48) }, { Vec2(-1, 0), Vec2(144, 48) } };
    for (const auto& [offset, expected] : cases) {
        const Vec2 position = manager.getCellPosition(35, offset);
        EXPECT_TRUE(position.equals(expected))
            << offset.x << "," << offset.y << " gives " << position.x << "," << position.y;
    }
}

TEST_F(GmBaseManagerTest, ChooserKeepsAwayFromPlayersAndOccupiedCells)
{
    // Row 1 centres lie at y 48; column c at x 32c + 16.
    const int far = cellAt(14, 1); // x 464
    const int edge = cellAt(28, 1); // x 912
    const int near = cellAt(1, 1); // x 48
    makeSolid({ far, edge, near, cellAt(3, 1), cellAt(5, 1), cellAt(20, 1) });
    const std::set<int> occupiedFar { far };
    const std::set<int> occupiedAt { cellAt(3, 1) };
    const std::set<int> occupiedBeyond { cellAt(5, 1) };
    // expected is the sorted set of cells any of the 24 seeds may return.
    struct Case {
        const char* name;
        std::vector<Vec2> avoid;
        std::vector<int> candidates;
        const std::set<int>* occupied;
        float minDistance;
        std::vector<int> expected;
    };
    // An avoid point exactly at minDistance still allows a cell, while an occupied cell exactly at
    // minDistance excludes it. With no avoid point and cellAt(7, 1) left as air, far is the only
    // solid candidate and comes back even though it is occupied.
    const std::vector<Case> cases = {
        // 902 away directly, but 58 across the wrapped edge.
        { "wrapped edge", { Vec2(10, 48) }, { edge, far }, nullptr, 350, { far } },
        // 64 away exactly passes; the near cell is 0 away.
        { "avoid point at the distance", { Vec2(112, 48) }, { near, cellAt(3, 1) }, nullptr, 64, { near } },
        // The near cell's centre is exactly 64 from the occupied cell (x 112).
        { "occupied cell at the distance", { Vec2(900, 600) }, { near, far }, &occupiedAt, 64, { far } },
        { "occupied cell beyond the distance", { Vec2(656, 48) }, { near, cellAt(20, 1) }, &occupiedBeyond,
            64, { near } },
        { "occupied never returned", { Vec2(900, 600) }, { far, near }, &occupiedFar, 10, { near } },
        { "no avoid point takes any solid cell", {}, { far, cellAt(7, 1) }, &occupiedFar, 350, { far } },
        { "no avoid point, many solid cells", {}, { far, near }, nullptr, 350, { near, far } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answers(c.avoid, c.candidates, c.occupied, c.minDistance), c.expected) << c.name;
    }
}

TEST_F(GmBaseManagerTest, ChooserFallsBackToTheLastSolidCandidateInRange)
{
    const int a = cellAt(1, 1);
    const int b = cellAt(2, 1);
    makeSolid({ a, b });
    // Every draw is 0, so no shuffle seed varies the outcome.
    dzArenaServices::get().random = [] { return 0; };
    // Shuffled with j = 0 every time: {a, b, air, -5, 600} becomes {600, a, b, air, -5}.
    std::vector<int> candidates { a, b, cellAt(3, 1), -5, 600 };
    // From (48, 48), a is 0 away and b is 32 away, both under 350. Neither passes, so the chooser
    // falls back. In the shuffled order, 600 and -5 lie outside 0 to 599 and cellAt(3, 1) is air,
    // which leaves b as the last usable candidate.
    const int cell = manager.chooseSpawnCell({ Vec2(48, 48) }, candidates, nullptr, 350);
    EXPECT_EQ(candidates, (std::vector<int> { 600, a, b, cellAt(3, 1), -5 }));
    EXPECT_EQ(cell, b);
}

TEST_F(GmBaseManagerTest, ChooserWithoutAnyUsableCellIsMinusOne)
{
    std::vector<int> empty;
    // An empty list, a list of only air or out-of-range cells (900), and a manager without a grid
    // all give -1.
    EXPECT_EQ(manager.chooseSpawnCell({ Vec2(10, 10) }, empty, nullptr, 350), -1);
    std::vector<int> air { cellAt(1, 1), cellAt(2, 2), 900 };
    EXPECT_EQ(manager.chooseSpawnCell({}, air, nullptr, 350), -1);
    TestManager noGrid;
    std::vector<int> some { cellAt(1, 1) };
    EXPECT_EQ(noGrid.chooseSpawnCell({}, some, nullptr, 350), -1);
}

} // namespace
