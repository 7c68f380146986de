/*
 * Tests the cauldron challenge manager on the shared ChallengeTest fixture. A configuration lists
 * cauldrons, each with a cell, a minimum fill, a slack and a colour, plus the round changes, a
 * bottle drop interval and the bottle friction. Set-up queues one shuffled bottle drop for every
 * unit of fill and slack, totals the slack per colour and puts one HUD counter per cauldron on the
 * layer. Start places the cauldrons, then bottles drop from the back of the queue at the interval.
 * A pour is a carried bottle followed by pickupCollected on a cauldron. Uncaught breaks spend a
 * colour's slack, and useful pours reaching the round changes start trap rounds.
 */
#include "game/modes/dzGmCauldronManager.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzCauldron.h"
#include "game/arena/pickups/dzFlacon.h"
#include "tests/game/modes/ChallengeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// Colours are the cauldron and bottle type values written to the configuration.
constexpr int kBlue = 0;
constexpr int kRed = 1;

// slack is the number of bottles of that colour that may be lost.
struct CauldronSpec {
    int column;
    int minFill;
    int slack;
    int colour;
};

// Cauldrons on row 2 (above the floor) at the columns given, left to right as
// listed, with the round changes and the spawn interval.
std::string cauldronsConfig(const std::vector<CauldronSpec>& cauldrons,
    const std::string& roundChanges = "[2, 5]", float interval = 0.0f)
{
    std::string list;
    for (const CauldronSpec& c : cauldrons) {
        // idx is 60 + column, which puts every cauldron on row 2 of the 30-column grid; column 23
        // gives cell 83.
        list += std::string(list.empty() ? "" : ", ") + R"({"idx": )" + std::to_string(60 + c.column)
            + R"(, "minFillAmount": )" + std::to_string(c.minFill) + R"(, "slackAmount": )"
            + std::to_string(c.slack) + R"(, "type": )" + std::to_string(c.colour) + "}";
    }
    return R"({"director_idx": 309, "player_spawn_position": [176, 120], "audience_fill": 65, "cauldrons": [)"
        + list + R"(], "roundChanges": )" + roundChanges + R"(, "ingredientsSpawnInterval": )"
        + std::to_string(interval) + R"(, "ingredientFriction": 0.96})";
}

class CauldronChallengeTest : public tvtest::ChallengeTest<dzGmCauldronManager> {
protected:
    // The player catches a new bottle of the colour and pours it into the cauldron.
    void pour(dzCauldron* cauldron, int colour)
    {
        // A new bottle each pour, caught by the player first, so the cauldron sees a carried
        // bottle of the chosen colour.
        dzFlacon* bottle = dzFlacon::create(&world);
        ASSERT_NE(bottle, nullptr);
        bottle->setColour(colour);
        bottle->collect(player);
        ASSERT_EQ(player->carriedPickup, bottle);
        manager->pickupCollected(cauldron, player);
    }

    std::vector<dzFlacon*> bottles() const
    {
        std::vector<dzFlacon*> found;
        for (dzPickup* pickup : pickupsOfType(kDzPickupPotionBottle)) {
            found.push_back(static_cast<dzFlacon*>(pickup));
        }
        return found;
    }

    // Steps until a bottle has dropped; null when none does.
    dzFlacon* tickUntilBottle()
    {
        // At most 100 ticks before giving up.
        for (int i = 0; i < 100 && bottles().empty(); ++i) {
            tick();
        }
        return bottles().empty() ? nullptr : bottles().front();
    }

    std::string counterOf(int colour) const
    {
        const auto found = manager->counterPerColour.find(colour);
        // A colour without a counter is passed to the helper as null.
        return counterText(found == manager->counterPerColour.end() ? nullptr : found->second);
    }
};

TEST_F(CauldronChallengeTest, SetUpQueuesEveryBottleAndCountsTheSlackPerColour)
{
    ASSERT_TRUE(
        setUpManager(cauldronsConfig({ { 5, 3, 1, kBlue }, { 14, 2, 2, kBlue }, { 23, 4, 0, kRed } })));
    // One bottle per fill and slack unit: (3 + 1) + (2 + 2) + (4 + 0) = 12, of which 8 are blue.
    // The blue slack is 1 + 2 = 3 and the red slack is 0.
    EXPECT_EQ(manager->bottleTotal, 12);
    ASSERT_EQ(manager->bottleQueue.size(), 12u);
    std::vector<int> colours;
    for (const dzIngredientDrop& drop : manager->bottleQueue) {
        colours.push_back(drop.type);
    }
    EXPECT_EQ(std::count(colours.begin(), colours.end(), kBlue), 8);
    // The queue must not keep the colours grouped in cauldron order.
    EXPECT_NE(colours, (std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1 })) << "shuffled";
    EXPECT_EQ(manager->slackPerColour, (std::map<int32_t, int32_t> { { kBlue, 3 }, { kRed, 0 } }));
    EXPECT_EQ(manager->roundChanges, (std::vector<int32_t> { 2, 5 }));
    EXPECT_FLOAT_EQ(manager->bottleFriction, 0.96f);
    // This manager uses per-colour counters instead of a single objective counter.
    EXPECT_EQ(manager->objectiveCounter, nullptr);
    EXPECT_TRUE(player->getPosition().equals(Vec2(176, 120)));

    // A counter per set-up down the left side, each from its own slack; the
    // first of a colour is the colour's.
    std::vector<dzHUDCounter*> counters;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* counter = dynamic_cast<dzHUDCounter*>(child)) {
            counters.push_back(counter);
        }
    }
    ASSERT_EQ(counters.size(), 3u);
    // Each counter shows its own slack plus one: slacks 1, 2 and 0 give "2", "3" and "1". They are
    // stacked 36 points apart from y 598 at x 46.
    const std::vector<std::string> texts { "2", "3", "1" };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(counters[i]->text, texts[i]);
        EXPECT_TRUE(counters[i]->getPosition().equals(Vec2(46, 598 - 36 * static_cast<float>(i))));
        EXPECT_EQ(counters[i]->getLocalZOrder(), 99);
        EXPECT_EQ(counters[i]->getScale(), 2.0f);
    }
    // The first blue counter belongs to the colour; the red one is the third on the layer.
    EXPECT_EQ(manager->counterPerColour.at(kBlue), counters[0]);
    EXPECT_EQ(manager->counterPerColour.at(kRed), counters[2]);

    expectRefused("", "missing.dat");
}

TEST_F(CauldronChallengeTest, StartPlacesTheCauldronsInTheirColoursWithTheirCapacities)
{
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 3, 1, kBlue }, { 23, 4, 0, kRed } })));
    // Cauldrons follow configuration order with minFill as their capacity. They are children of
    // the layer at z 2, with the manager as their delegate.
    manager->start();
    EXPECT_TRUE(rails.isStarted());
    ASSERT_EQ(manager->cauldrons.size(), 2u);
    const std::vector<std::pair<int, int>> expected { { kBlue, 3 }, { kRed, 4 } };
    for (size_t i = 0; i < 2; ++i) {
        const dzCauldron* cauldron = manager->cauldrons[i];
        EXPECT_EQ(cauldron->colour, expected[i].first);
        EXPECT_EQ(cauldron->capacity, expected[i].second);
        EXPECT_EQ(cauldron->getParent(), layer);
        EXPECT_EQ(cauldron->getLocalZOrder(), 2);
        EXPECT_EQ(cauldron->delegate, manager);
    }
    // Cell 83 is 60 + 23, the second cauldron's column.
    EXPECT_TRUE(manager->cauldrons[1]->getPosition().equals(grid.getCellCenter(83)));
    for (const dzIngredientDrop& drop : manager->bottleQueue) {
        // Queued drop positions stay within 64 to 928, inside the arena's edge columns.
        EXPECT_GE(drop.x, 64.0f);
        EXPECT_LT(drop.x, 928.0f);
    }
}

TEST_F(CauldronChallengeTest, BottlesDropOneIntervalPlusOneStepApartFromTheBackOfTheQueue)
{
    // (2 + 1) + (1 + 0) = 4 bottles with a 0.04 s interval; the first comes after four ticks, one
    // interval plus one step.
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 2, 1, kRed }, { 23, 1, 0, kBlue } }, "[2]", 0.04f)));
    manager->start();
    // Bottles come from the back of the queue, so this is the next to drop.
    const dzIngredientDrop next = manager->bottleQueue.back();
    tick(3);
    EXPECT_TRUE(bottles().empty());
    tick(1);
    ASSERT_EQ(bottles().size(), 1u);
    dzFlacon* bottle = bottles().front();
    EXPECT_EQ(bottle->colour, next.type);
    EXPECT_FLOAT_EQ(bottle->getPositionX(), next.x);
    // A bottle starts above the top of the arena, its body damped by the configured friction, at z
    // 1 with the manager as its delegate.
    EXPECT_GT(bottle->getPositionY(), 600.0f);
    ASSERT_NE(bottle->body, nullptr);
    EXPECT_FLOAT_EQ(bottle->body->damping, 0.96f);
    EXPECT_EQ(bottle->getLocalZOrder(), 1);
    EXPECT_EQ(bottle->delegate, manager);
    EXPECT_EQ(manager->bottleQueue.size(), 3u);
    // Three ticks leave the queue at 3; the fourth drops the next bottle.
    tick(3);
    EXPECT_EQ(manager->bottleQueue.size(), 3u);
    tick(1);
    EXPECT_EQ(manager->bottleQueue.size(), 2u);
}

TEST_F(CauldronChallengeTest, UncaughtLossesCountDownTheColoursCounterAndOneTooManyLoses)
{
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 3, 2, kBlue } }, "[2]", 0.5f)));
    // 3 + 2 = 5 bottles; the counter starts at the slack plus one, "3".
    EXPECT_EQ(manager->bottleTotal, 5);
    // Nobody catches anything: every bottle breaks where it lands.
    players.clear();
    manager->start();
    std::vector<std::string> shown { counterOf(kBlue) };
    for (int i = 0; i < 900 && manager->bottlesLost < 3; ++i) {
        tick();
        if (counterOf(kBlue) != shown.back()) {
            shown.push_back(counterOf(kBlue));
            // The third loss shows "-" as the fourth text and must be the only one that reports a
            // loss.
            EXPECT_EQ(modeDelegate.finishes.size(), shown.size() == 4 ? 1u : 0u) << "the third loss loses";
        }
    }
    // Once the slack is overspent the colour's icon keeps running an action.
    EXPECT_NE(manager->counterPerColour.at(kBlue)->icon->getNumberOfRunningActions(), 0) << "the icon pulses";
    const size_t queued = manager->bottleQueue.size();
    EXPECT_GT(queued, 0u);
    // A bottle already falling still breaks; no new one drops.
    tick(120);
    EXPECT_EQ(shown, (std::vector<std::string> { "3", "2", "1", "-" }));
    EXPECT_EQ(counterOf(kBlue), "-");
    EXPECT_EQ(manager->bottleQueue.size(), queued);
    // Every bottle used was lost, since no pour happened.
    EXPECT_EQ(manager->bottlesUsed, manager->bottlesLost);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false });
}

TEST_F(CauldronChallengeTest, ABottleCaughtOnceNeverCountsAsLost)
{
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 3, 2, kBlue } }, "[2]", 0.2f)));
    manager->start();
    dzFlacon* bottle = tickUntilBottle();
    ASSERT_NE(bottle, nullptr);
    // Catching the bottle before it breaks keeps the slack at 2, the counter at "3" and
    // bottlesUsed at 0.
    bottle->collect(player);
    ASSERT_TRUE(bottle->carried);
    bottle->breakBottle();
    tick(3);
    EXPECT_TRUE(bottles().empty());
    EXPECT_EQ(manager->slackPerColour.at(kBlue), 2);
    EXPECT_EQ(counterOf(kBlue), "3");
    EXPECT_EQ(manager->bottlesUsed, 0);
}

TEST_F(CauldronChallengeTest, APourOfTheRightColourCountsUntilEveryCauldronIsFull)
{
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 2, 2, kBlue }, { 23, 1, 0, kRed } }, "[9]")));
    manager->start();
    dzCauldron* blue = manager->cauldrons[0];
    dzCauldron* red = manager->cauldrons[1];

    log.clear();
    // A bottle of the wrong colour is not taken: the player keeps it, and no fill sound or event
    // comes.
    pour(blue, kRed);
    EXPECT_NE(player->carriedPickup, nullptr) << "the wrong colour: the player keeps the bottle";
    EXPECT_EQ(blue->count, 0);
    EXPECT_TRUE(logged("sound:event:/Campaign/Couldrons/CouldronFill").empty());
    EXPECT_TRUE(logged("event:").empty());
    // The refused bottle is set removed by hand before the next pour.
    player->carriedPickup->setRemoved(true);

    log.clear();
    // The right colour is taken from the player, fills by one, plays the fill sound and flashes
    // the grid lights.
    pour(blue, kBlue);
    EXPECT_EQ(player->carriedPickup, nullptr);
    EXPECT_EQ(blue->count, 1);
    EXPECT_EQ(logged("sound:event:/Campaign/Couldrons/CouldronFill").size(), 1u);
    EXPECT_EQ(logged("event:"), std::vector<std::string> { "event:event_flash_grid_lights" });
    log.clear();
    pour(blue, kBlue);
    // A full cauldron uses the bottle up without counting it.
    pour(blue, kBlue);
    EXPECT_EQ(blue->count, 2);
    // Capacity 2 stops the count at 2: two useful bottles out of three used, and only two fill
    // sounds.
    EXPECT_EQ(manager->usefulBottles, 2);
    EXPECT_EQ(manager->bottlesUsed, 3);
    EXPECT_EQ(logged("sound:event:/Campaign/Couldrons/CouldronFill").size(), 2u);
    EXPECT_TRUE(modeDelegate.finishes.empty());

    log.clear();
    // Filling the last cauldron wins and dismisses the cards without a trap round.
    pour(red, kRed);
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_EQ(logged("event:event_dimiss_all_cards").size(), 1u);
    EXPECT_TRUE(logged("event:event_new_round").empty());
}

TEST_F(CauldronChallengeTest, UsefulPoursReachingTheRoundChangesMoveTheTrapsOn)
{
    struct Case {
        const char* roundChanges;
        // The pours (useful, then two into the full cauldron) after which a trap round starts.
        std::vector<int> newRoundAfter;
    };
    // Six useful pours fill the blue cauldron, then two go into it full. Each pour that reaches a
    // listed count starts a round, and so does every pour after the last listed count, the
    // full-cauldron ones included. With "[3]" that gives 3 through 8, and an empty list gives
    // none.
    const Case cases[] = {
        { "[2, 5]", { 2, 5, 6, 7, 8 } },
        { "[3]", { 3, 4, 5, 6, 7, 8 } },
        { "[]", {} },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            setUpManager(cauldronsConfig({ { 5, 6, 0, kBlue }, { 23, 1, 0, kRed } }, c.roundChanges)));
        manager->start();
        std::vector<int> newRounds;
        for (int poured = 1; poured <= 8; ++poured) {
            log.clear();
            pour(manager->cauldrons[0], kBlue);
            if (!logged("event:event_new_round").empty()) {
                newRounds.push_back(poured);
            }
        }
        // Capacity 6 caps the useful pours at 6 whatever the round changes.
        EXPECT_EQ(manager->usefulBottles, 6);
        EXPECT_EQ(newRounds, c.newRoundAfter) << c.roundChanges;
    }
}

TEST_F(CauldronChallengeTest, TwoSetUpsOfOneColourShareTheSlackAndOnlyTheFirstCounterFollows)
{
    // Two blue set-ups share 1 + 2 = 3 slack, so one uncaught break leaves 2.
    ASSERT_TRUE(setUpManager(cauldronsConfig({ { 5, 1, 1, kBlue }, { 14, 1, 2, kBlue } }, "[2]", 0.2f)));
    players.clear();
    manager->start();
    dzFlacon* bottle = tickUntilBottle();
    ASSERT_NE(bottle, nullptr);
    bottle->breakBottle();
    tick(2);
    EXPECT_EQ(manager->slackPerColour.at(kBlue), 2);
    std::vector<std::string> texts;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* counter = dynamic_cast<dzHUDCounter*>(child)) {
            texts.push_back(counter->text);
        }
    }
    // The first counter follows the shared slack, 2 + 1 = 3; the second keeps its own slack of 2
    // plus one, also "3".
    EXPECT_EQ(texts, (std::vector<std::string> { "3", "3" }))
        << "the first shows the shared slack, the second its own";
    EXPECT_TRUE(modeDelegate.finishes.empty());
}

TEST_F(CauldronChallengeTest, AChallengeWithoutBottlesIsLostOnItsFirstStep)
{
    // No cauldrons, or one needing no fill with no slack, queues no bottles at all.
    for (const std::string& config : { cauldronsConfig({}), cauldronsConfig({ { 5, 0, 0, kBlue } }) }) {
        ASSERT_TRUE(setUpManager(config));
        manager->start();
        tick();
        EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { false }) << config;
        modeDelegate.finishes.clear();
    }
}

TEST_F(CauldronChallengeTest, DropPositionsComeFromEveryGapWithRoomAlikeAndStayInTheArena)
{
    struct Case {
        const char* name;
        std::vector<int> columns;
        // The gaps [from, to) positions may fall in.
        std::vector<std::pair<int, int>> gaps;
        bool equallyLikely;
    };
    // Each cauldron blocks 32 points either side of its centre, so column 5 at x 176 blocks 144 to
    // 208. Touching or overlapping cauldrons leave no gap between them. Listed right to left, the
    // whole span 64 to 928 is accepted with no equal-chance check. When the cauldrons cover every
    // gap, x must be 480.
    const Case cases[] = {
        { "spread", { 5, 8, 23 }, { { 64, 144 }, { 208, 240 }, { 304, 720 }, { 784, 928 } }, true },
        { "touching", { 5, 7 }, { { 64, 144 }, { 272, 928 } }, true },
        { "overlapping", { 5, 6 }, { { 64, 144 }, { 240, 928 } }, true },
        { "at the edges", { 1, 27 }, { { 80, 848 }, { 912, 928 } }, true },
        { "out of order", { 20, 5 }, { { 64, 928 } }, false },
        { "no room", { 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28 }, { { 480, 481 } }, false },
    };
    for (const Case& c : cases) {
        std::vector<CauldronSpec> specs;
        for (int column : c.columns) {
            specs.push_back({ column, 1, 0, kBlue });
        }
        ASSERT_TRUE(setUpManager(cauldronsConfig(specs)));
        manager->start();
        ASSERT_EQ(manager->cauldrons.size(), c.columns.size()) << c.name;
        constexpr int kDraws = 400;
        std::vector<int> hits(c.gaps.size(), 0);
        for (int draw = 0; draw < kDraws; ++draw) {
            // Each gap is expected about equally often however wide it is; in "spread" the
            // 32-point gap gets as many draws as the 416-point one.
            const int x = manager->randomIngredientX();
            bool inside = false;
            for (size_t gap = 0; gap < c.gaps.size(); ++gap) {
                if (x >= c.gaps[gap].first && x < c.gaps[gap].second) {
                    ++hits[gap];
                    inside = true;
                    break;
                }
            }
            ASSERT_TRUE(inside) << c.name << ": x " << x;
        }
        for (size_t gap = 0; c.equallyLikely && gap < c.gaps.size(); ++gap) {
            // 400 draws shared among the gaps with a 40% tolerance; four gaps expect 100 each,
            // within 60 to 140.
            const int expected = kDraws / static_cast<int>(c.gaps.size());
            EXPECT_NEAR(hits[gap], expected, expected * 0.4) << c.name << ", gap " << gap;
        }
    }
}

} // namespace
