/*
 * Checks the cooperative buttons game-over board through the MultiplayerBoardTest fixture. The
 * round's count goes into dzGmCoopKofthManager::score and the arena into currentGameSetup before
 * the board is created and pushed. The board shows the count and the arena's stored best. When the
 * count beats the best, it raises the stat in dzStats, marks the store dirty and posts a custom
 * event. The last test follows the drop-in, the retry and main menu buttons, and the fade to the
 * hub's multiplayer menu.
 */
#include "game/frontend/dzMenuCoopButtonsGameOver.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/modes/dzGmCoopKofthManager.h"
#include "tests/game/frontend/MultiplayerBoardTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// Best-count stat names, indexed by arenas 0, 1 and 2.
constexpr const char* kBestStats[] = { "high_score_coop_buttons_arena_one", "high_score_coop_buttons_arena_two",
    "high_score_coop_buttons_arena_three" };

class CoopBoardTest : public tvtest::MultiplayerBoardTest {
protected:
    // score is static, so it is reset after each test to keep a count from reaching the next one.
    void TearDown() override
    {
        dzGmCoopKofthManager::score = 0;
        MultiplayerBoardTest::TearDown();
    }
    // Sets the arena and the count first, since the board is created from them inside open.
    dzMenuCoopButtonsGameOver* openAfter(int arena, int count)
    {
        currentGameSetup.arena = arena;
        dzGmCoopKofthManager::score = count;
        return open(&dzMenuCoopButtonsGameOver::create);
    }
};

TEST_F(CoopBoardTest, TheArenasBestRisesOnlyWhenBeatenAndOnlyThenIsMarkedForSaving)
{
    struct Case {
        int arena;
        int stored;
        int count;
        const char* bestShown;
        int statAfter;
        bool dirty;
    };
    // Only a count above the best raises the stat and dirties the store. 1234 is written to the
    // stat as it is, while both strips show 999. Arenas 3 and -1 show 0 as best and leave all
    // three stats alone.
    const Case cases[] = {
        { 0, 3, 4, "4", 4, true },
        { 1, 7, 4, "7", 7, false },
        { 2, 3, 3, "3", 3, false },
        { 0, 0, 1234, "999", 1234, true },
        // Outside the three arenas nothing is read or written.
        { 3, 9, 4, "0", 9, false },
        { -1, 9, 4, "0", 9, false },
    };
    for (const Case& c : cases) {
        // Each case starts from a clean stats store with all three bests set to the stored value.
        dzStats* stats = dzStats::resetInstance(false);
        for (const char* name : kBestStats) {
            stats->findStat(name)->value = c.stored;
        }
        int notified = 0;
        // Counts the custom event, which must arrive exactly once when the store becomes dirty and
        // never otherwise.
        auto* listener = EventListenerCustom::create("hey", [&notified](EventCustom*) { ++notified; });
        _director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

        dzMenuCoopButtonsGameOver* board = openAfter(c.arena, c.count);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(shown(board->scoreStrip), c.count > 999 ? "999" : std::to_string(c.count)) << c.count;
        EXPECT_EQ(shown(board->bestStrip), c.bestShown) << c.arena << " " << c.stored;
        EXPECT_TRUE(ledByButtonCard(board->scoreStrip));
        EXPECT_TRUE(ledByButtonCard(board->bestStrip));
        // Clamping makes out-of-range arenas check the stat of arena 0 or 2, which must keep the
        // stored value.
        const int arenaIndex = std::clamp(c.arena, 0, 2);
        EXPECT_EQ(stats->findStat(kBestStats[arenaIndex])->value.asInt(), c.arena == arenaIndex ? c.statAfter : c.stored);
        EXPECT_EQ(stats->isDirty(), c.dirty) << c.arena << " " << c.stored << " " << c.count;
        EXPECT_EQ(notified, c.dirty ? 1 : 0);
        // The listener captures this case's counter by reference, so it is removed before the
        // counter goes out of scope.
        _director->getEventDispatcher()->removeEventListener(listener);
        controller.clear();
    }
}

TEST_F(CoopBoardTest, AStatTheStoreDoesNotKnowShowsTheCountAsBestAndSavesNothing)
{
    dzStatTable& table = dzStats::getInstance()->getTable();
    // Erasing arena two's record makes the lookup fail: the board shows the count 6 as best,
    // leaves the store clean and logs the name once.
    table.erase(std::remove_if(table.begin(), table.end(),
                    [](const dzStatRecord& record) { return record.name == kBestStats[1]; }),
        table.end());
    tvtest::LogCapture log;
    dzMenuCoopButtonsGameOver* board = openAfter(1, 6);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(shown(board->bestStrip), "6");
    EXPECT_FALSE(dzStats::getInstance()->isDirty());
    EXPECT_EQ(log.count(kBestStats[1]), 1);
}

TEST_F(CoopBoardTest, TheBoardDropsInThenRetryOrMainMenuToTheHubsMultiplayerMenu)
{
    currentGameSetup.arena = 2;
    dzGmCoopKofthManager::score = 5;
    dzMenuCoopButtonsGameOver* board = dzMenuCoopButtonsGameOver::create();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(tvtest::same(board->board->getPosition(), Vec2(0.0f, 348.0f))) << "above the screen";
    controller.push(board);
    frame();
    EXPECT_FALSE(board->menu->enabled);
    // Retry is column 0 and main menu column 1. Taps are dropped until the drop-in ends and
    // enables the menu.
    EXPECT_EQ(column(board->menu), 0) << "retry";
    tap(kDzControlMenuRight);
    EXPECT_EQ(column(board->menu), 0) << "ignored during the drop-in";

    settle();
    EXPECT_TRUE(board->menu->enabled);
    // After settling, the board rests at (-2, 42).
    EXPECT_TRUE(tvtest::same(board->board->getPosition(), Vec2(-2.0f, 42.0f)));
    tap(kDzControlBack);
    EXPECT_EQ(controller.top(), board) << "back does nothing";
    tap(kDzControlMenuRight);
    EXPECT_EQ(column(board->menu), 1);
    // Main menu fades for 0.35 s to a hub on the same arena, whose menu controller has the
    // multiplayer type menu on top.
    tap(kDzControlConfirm);
    frame();
    TransitionScene* transition = nullptr;
    auto* hub = incoming<dzArenaSelectScene>(&transition);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(typeid(*transition), typeid(TransitionFade));
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.35f);
    EXPECT_EQ(hub->currentArena, 2);
    EXPECT_NE(dynamic_cast<dzMenuMultiplayerType*>(hub->menuSceneController.top()), nullptr);
}

} // namespace
