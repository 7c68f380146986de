/*
 * Exercises the balloon challenge manager through tvtest::ChallengeTest. The covered behaviour is
 * reading rounds from a config, refusing bad configs, the order and timing in which a round
 * appears, which balloon is the target and which are pink, the win on the last pop, and the loss
 * when a target's clock runs out. balloonsConfig builds the JSON, popTarget collects the current
 * target as a touch would, and tick advances time so scheduled appearances, round starts and
 * clocks run.
 */
#include "game/modes/dzGmBalloonManager.h"

#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzBalloon.h"
#include "tests/game/modes/ChallengeTestSupport.h"
#include "tests/support/CounterInk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Rounds of balloons on cells of row 10 (columns 2, 4, ...), each with a clock of the seconds given.
std::string balloonsConfig(const std::vector<int>& roundSizes, float duration = 3.5f)
{
    // Columns keep counting across rounds, so no two balloons share a cell. For { 2, 3 } the
    // indices are 302 and 304, then 306, 308 and 310.
    std::string rounds;
    int column = 2;
    for (int size : roundSizes) {
        std::string round;
        for (int i = 0; i < size; ++i, column += 2) {
            round += std::string(round.empty() ? "" : ", ") + R"({"idx": )" + std::to_string(300 + column)
                + R"(, "duration": )" + std::to_string(duration) + "}";
        }
        rounds += std::string(rounds.empty() ? "" : ", ") + "[" + round + "]";
    }
    return R"({"director_idx": 100, "player_spawn_position": [656, 120], "audience_fill": 86, "balloons": [)"
        + rounds + "]}";
}

// Adds helpers to pop the target, read the round's pink flags and the counter text, and tell
// whether a clock is running.
class BalloonChallengeTest : public tvtest::ChallengeTest<dzGmBalloonManager> {
protected:
    // Pops the current target as a touch would.
    dzBalloon* popTarget()
    {
        // balloonIndex names the current target within the round's balloons.
        const auto index = static_cast<size_t>(manager->balloonIndex);
        if (index >= manager->balloons.size()) {
            ADD_FAILURE() << "no target " << index << " of " << manager->balloons.size();
            return nullptr;
        }
        dzBalloon* target = manager->balloons[index];
        target->collect(player);
        return target;
    }

    std::vector<bool> pinkOfRound() const
    {
        std::vector<bool> pink;
        for (const dzBalloon* balloon : manager->balloons) {
            pink.push_back(balloon->pink);
        }
        return pink;
    }

    std::string counterText() const { return ChallengeTest::counterText(manager->objectiveCounter); }

    static bool clockRuns(const dzBalloon* balloon)
    {
        const dzTimer* clock = balloon->getClock();
        // A clock counts as running only if it exists, its running flag is non-zero and it is
        // visible.
        return clock && clock->running != 0 && clock->isVisible();
    }
};

TEST_F(BalloonChallengeTest, SetUpReadsTheRoundsAndCountsEveryBalloon)
{
    // Two rounds of 2 and 3 balloons, each with a 2.5 s clock; the counter totals all five.
    ASSERT_TRUE(setUpManager(balloonsConfig({ 2, 3 }, 2.5f)));
    ASSERT_EQ(manager->rounds.size(), 2u);
    EXPECT_EQ(manager->rounds[1].size(), 3u);
    EXPECT_EQ(manager->rounds[1][0].idx, 306);
    EXPECT_FLOAT_EQ(manager->rounds[1][0].duration, 2.5f);
    EXPECT_EQ(manager->balloonsInTotal, 5);
    EXPECT_EQ(counterText(), "0/5");
    ASSERT_NE(manager->objectiveCounter, nullptr);
    EXPECT_TRUE(manager->objectiveCounter->getPosition().equals(Vec2(135, 582)));
    EXPECT_EQ(manager->objectiveCounter->getParent(), roundScene);
    tvtest::expectNumberClearOfIcon(manager->objectiveCounter, "the balloon counter");
    EXPECT_TRUE(player->getPosition().equals(Vec2(656, 120)));
    EXPECT_TRUE(manager->getStartPosition().equals(grid.getCellCenter(100)));
    expectPlainInitRefused();
}

TEST_F(BalloonChallengeTest, AConfigurationWithoutRoundsOrWithAnEmptyRoundIsRefused)
{
    // Each config must be refused. The cases are empty text, a config without the balloons key, no
    // rounds, a round with no balloons, and a mistyped value.
    expectRefused("", "missing.dat");
    expectRefused(R"({"director_idx": 100})", "no_key.dat");
    expectRefused(R"({"balloons": []})", "no_rounds.dat");
    expectRefused(R"({"balloons": [[{"idx": 302, "duration": 2}], []]})", "empty_round.dat");
    expectRefused(R"({"balloons": "many"})", "mistyped.dat");
    // A start without rounds reads none.
    manager->start();
    EXPECT_TRUE(manager->balloons.empty());
    EXPECT_TRUE(pickupsOfType(kDzPickupBalloon).empty());
}

TEST_F(BalloonChallengeTest, ARoundAppearsInOrderWithTheFirstTargetWithoutAClockAndTheSecondPink)
{
    ASSERT_TRUE(setUpManager(balloonsConfig({ 3 })));
    manager->start();
    ASSERT_EQ(manager->balloons.size(), 3u);
    // In a round of three, pitch rises by a third per balloon and z-order falls from 12, so the
    // first is drawn on top.
    const std::vector<float> pitches { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f };
    const std::vector<int> zOrders { 12, 11, 10 };
    for (size_t i = 0; i < 3; ++i) {
        dzBalloon* balloon = manager->balloons[i];
        EXPECT_FLOAT_EQ(balloon->pitch, pitches[i]);
        EXPECT_EQ(balloon->getLocalZOrder(), zOrders[i]) << "earlier balloons are drawn above later ones";
        EXPECT_EQ(balloon->getParent(), layer);
        EXPECT_TRUE(balloon->getPosition().equals(grid.getCellCenter(302 + 2 * static_cast<int>(i))));
        EXPECT_EQ(balloon->delegate, manager);
    }
    dzBalloon* first = manager->balloons[0];
    EXPECT_TRUE(first->hovering);
    EXPECT_FALSE(clockRuns(first)) << "the round's first target cannot fail";
    // In a fresh round of three, only the second balloon is pink.
    EXPECT_EQ(pinkOfRound(), (std::vector<bool> { false, true, false }));
    EXPECT_FALSE(manager->roundStarted);

    // The later balloons come into view 0.2 s apart; the traps after 0.6 s.
    tick(15);
    EXPECT_FALSE(manager->balloons[1]->waiting);
    EXPECT_TRUE(manager->balloons[2]->waiting);
    EXPECT_FALSE(rails.isStarted());
    // After two ticks of 15, all balloons are in view but the traps have not started.
    tick(15);
    EXPECT_FALSE(manager->balloons[2]->waiting);
    EXPECT_FALSE(rails.isStarted());
    tick(15);
    EXPECT_TRUE(manager->roundStarted);
    EXPECT_TRUE(rails.isStarted()) << "the first round starts the rails";
    EXPECT_TRUE(logged("event:event_new_round").empty());
    // A long wait without a pop never finishes the challenge.
    tick(600);
    EXPECT_TRUE(modeDelegate.finishes.empty()) << "the first target waits for ever";
}

TEST_F(BalloonChallengeTest, EachPopMakesTheNextTheTargetAndTheOneAfterItPinkAsARule)
{
    struct Case {
        int size;
        // The pink flags of the round after each pop but the last.
        std::vector<std::vector<bool>> pinkAfterPops;
    };
    // In every case the first balloon stays plain. In a round of five, two balloons are pink after
    // the first pop and three after each later pop.
    const Case cases[] = {
        { 2, { { false, true } } },
        { 3, { { false, true, false }, { false, true, false } } },
        { 4, { { false, true, true, false }, { false, true, true, false }, { false, true, true, false } } },
        { 5,
            { { false, true, true, false, false }, { false, true, true, true, false },
                { false, true, true, true, false }, { false, true, true, true, false } } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setUpManager(balloonsConfig({ c.size }, 1.5f)));
        manager->start();
        // Pops every balloon but the last, checking the pink flags and the new target after each
        // pop.
        for (int pop = 0; pop + 1 < c.size; ++pop) {
            popTarget();
            EXPECT_EQ(pinkOfRound(), c.pinkAfterPops[pop]) << "round of " << c.size << ", pop " << pop + 1;
            dzBalloon* target = manager->balloons[manager->balloonIndex];
            EXPECT_TRUE(target->hovering);
            EXPECT_TRUE(clockRuns(target)) << "a later target's clock runs";
            EXPECT_FLOAT_EQ(target->getClock()->duration, 1.5f);
        }
        // Before the last pop the counter reads size - 1 over size.
        EXPECT_EQ(counterText(), std::to_string(c.size - 1) + "/" + std::to_string(c.size));
        popTarget();
        // The single round's last pop wins once.
        EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true }) << "round of " << c.size;
        modeDelegate.finishes.clear();
    }
}

TEST_F(BalloonChallengeTest, AnEarlyFirstPopStartsTheTrapsAndShowsTheWholeRoundAtOnce)
{
    ASSERT_TRUE(setUpManager(balloonsConfig({ 3, 2 })));
    manager->start();
    // Popping before the scheduled start begins the round at once.
    popTarget();
    EXPECT_TRUE(manager->roundStarted);
    EXPECT_TRUE(rails.isStarted());
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(manager->balloons[i]->waiting) << "balloon " << i << " shows at once";
    }
    // After the scheduled time passes, no new-round event follows the early start.
    tick(60);
    EXPECT_TRUE(logged("event:event_new_round").empty()) << "the scheduled start no longer runs";
}

TEST_F(BalloonChallengeTest, RoundsOfTwoAndThreeWinOnTheFifthPop)
{
    ASSERT_TRUE(setUpManager(balloonsConfig({ 2, 3 })));
    manager->start();
    EXPECT_EQ(counterText(), "0/5");
    popTarget();
    log.clear();
    popTarget();
    // The first round ends after two pops. It flashes the grid lights and dismisses the cards, and
    // clears the balloons without finishing the challenge.
    EXPECT_EQ(counterText(), "2/5");
    EXPECT_EQ(logged("event:"),
        (std::vector<std::string> { "event:event_flash_grid_lights", "event:event_dimiss_all_cards" }));
    EXPECT_TRUE(manager->balloons.empty());
    EXPECT_TRUE(modeDelegate.finishes.empty());

    // The next round comes after 1.0 s, and its traps are a new round of the rails.
    tick(55);
    EXPECT_TRUE(manager->balloons.empty());
    // The ten extra ticks cross the 1.0 s delay, and the next round's three balloons appear from
    // cell 306.
    tick(10);
    ASSERT_EQ(manager->balloons.size(), 3u);
    EXPECT_TRUE(manager->balloons[0]->getPosition().equals(grid.getCellCenter(306)));
    EXPECT_EQ(pinkOfRound(), (std::vector<bool> { false, true, false }));
    log.clear();
    // The second round's traps start as a new round of the rails.
    tick(40);
    EXPECT_EQ(logged("event:event_new_round").size(), 1u);

    popTarget();
    popTarget();
    log.clear();
    popTarget();
    EXPECT_EQ(counterText(), "5/5");
    // The fifth pop wins, plays the won sound, and dismisses the cards without the flash.
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_EQ(logged("event:"), std::vector<std::string> { "event:event_dimiss_all_cards" })
        << "the last round is not flashed";
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { "sound:event:/Campaign/campaignWon" });
}

TEST_F(BalloonChallengeTest, AClockThatRunsOutLosesOnceAndNothingElseDestroysABalloon)
{
    ASSERT_TRUE(setUpManager(balloonsConfig({ 3 }, 0.5f)));
    manager->start();
    dzBalloon* first = popTarget();
    // Destroying a non-target balloon through the delegate does not lose the challenge.
    manager->pickupDestroyed(manager->balloons[1], first);
    EXPECT_TRUE(modeDelegate.finishes.empty()) << "only a balloon's own clock loses";

    // Kept alive to be read after its fail animation has removed it.
    dzBalloon* target = manager->balloons[1];
    target->retain();
    // With a 0.5 s clock, 29 ticks stay within time and three more run it out, failing the target
    // once.
    tick(29);
    EXPECT_TRUE(modeDelegate.finishes.empty());
    tick(3);
    EXPECT_TRUE(target->failed);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
    // The fail animation's end reports again; the loss stays one.
    tick(180);
    EXPECT_TRUE(target->removed);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
    EXPECT_EQ(logged("sound:event:/Campaign/campaignLost").size(), 1u);
    // Balances the retain above.
    target->release();
}

} // namespace
