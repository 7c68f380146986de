/*
 * Exercises dzGmArcadeManager on top of the tvtest::ArcadeTest fixture, which supplies the
 * manager, grid, player, scene, event log and time helpers. Covered: director placement per arena,
 * the HUD fade-in, barrel spawning and replacement, level-ups on every fifth barrel, coin budgets,
 * the effects of the barrels, greed and timed cards, the barrel manipulator events, and the
 * high-score stat. Most tests call manager->start() first, because start puts down the first
 * barrel that grabBarrel takes. After each grab the next barrel waits as a pending spawn until
 * spawnPending() releases it. Coin checks clear earlier coins so that coinValue() counts only the
 * newest spawn.
 */
#include "game/modes/dzGmArcadeManager.h"

#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/stats/dzRemoteStats.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/nodes/dzFillNode.h"
#include "tests/game/modes/ArcadeTestSupport.h"
#include "tests/support/CounterInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::Vec2;

// Adds helpers for grabbing runs of barrels, spawning and classifying coins, and reading HUD
// opacity.
class ArcadeManagerTest : public tvtest::ArcadeTest {
protected:
    // Grabs n barrels, letting the next one appear after each grab.
    void grabBarrels(int n)
    {
        for (int i = 0; i < n; ++i) {
            grabBarrel();
            // Without this, the next barrel stays in the pending spawns and the following grab
            // would find nothing standing.
            spawnPending();
        }
    }

    // The value of the coins the next call spawns, then the coins are gone.
    int coinsOf(int level, float multiplier, std::vector<std::string>* kinds = nullptr)
    {
        // Clearing first keeps coins from an earlier grab or call out of the returned total.
        clearCoins();
        manager->spawnCoins(level, Vec2(480, 100), multiplier);
        if (kinds) {
            kinds->clear();
            for (dzPickup* coin : pickupsOfType(kDzPickupCoin)) {
                const int value = static_cast<dzCoin*>(coin)->value;
                // Kinds are named from the default values (10 gold, 5 silver, anything else
                // bronze). Configs that change the values must keep gold at 10 and silver at 5 for
                // the names to hold.
                kinds->push_back(value == 10 ? "gold" : value == 5 ? "silver" : "bronze");
            }
        }
        return coinValue();
    }

    void clearCoins()
    {
        // Marking alone is not enough: the step() after the loop lets the world drop the removed
        // coins before they are counted.
        for (dzPickup* coin : pickupsOfType(kDzPickupCoin)) {
            coin->setRemoved(true);
        }
        step();
    }

    // A missing node reads as fully opaque, so the checks for zero opacity fail instead of
    // crashing.
    uint8_t opacityOf(engine::Node* node) const { return node ? node->getOpacity() : 255; }
};

TEST_F(ArcadeManagerTest, SetUpStandsTheDirectorByArenaAndKeepsBarrelsOffTheEdges)
{
    // The director's cell depends on the arena: arenas 0 and 1 use cell 215, arena 2 uses cell
    // 276.
    const std::pair<int, int> cases[] = { { 0, 215 }, { 1, 215 }, { 2, 276 } };
    for (const auto& [arena, cell] : cases) {
        currentGameSetup.arena = arena;
        // Rebuilt for each arena so the start position is recomputed from the new setup.
        setUpManager(tvtest::kArcadeConfig);
        EXPECT_TRUE(manager->getStartPosition().equals(grid.getCellCenter(cell))) << "arena " << arena;
    }
    // 28 floor cells without columns 0 and 29, and both ledges.
    EXPECT_EQ(manager->candidateCells.size(), 38u);
    // Taking cell % 30 as the column, no candidate sits in the first or last column, and every one
    // is solid.
    for (int cell : manager->candidateCells) {
        EXPECT_NE(cell % 30, 0);
        EXPECT_NE(cell % 30, 29);
        EXPECT_EQ(grid.cells[static_cast<size_t>(cell)], kGbxCellSolid);
    }
    EXPECT_TRUE(manager->initialised);
    EXPECT_FALSE(manager->running);
    EXPECT_TRUE(manager->firstBarrelPending);
    // Setup leaves the background's latest fill at 0.2.
    EXPECT_EQ(roundScene->background->fills.back(), 0.2f);
    for (auto* listener : { manager->repositionListener, manager->hideListener,
             manager->cardActivatedListener, manager->cardDeactivatedListener }) {
        ASSERT_NE(listener, nullptr);
        // All four event listeners must exist and share fixed priority -1.
        EXPECT_EQ(listener->getFixedPriority(), -1);
    }
}

TEST_F(ArcadeManagerTest, TheHudStaysTransparentUntilTheFirstBarrel)
{
    // These asserts stop the test before the checks below dereference a missing HUD node.
    ASSERT_NE(manager->barrelCounter, nullptr);
    ASSERT_NE(manager->walletCounter, nullptr);
    ASSERT_NE(manager->cardFill, nullptr);
    EXPECT_EQ(manager->barrelCounter->getParent(), roundScene);
    EXPECT_EQ(manager->walletCounter->getParent(), roundScene);
    // The wallet shows the stored currency total followed by "x".
    EXPECT_EQ(manager->walletCounter->text, std::to_string(getTotalCurrency()) + "x");
    EXPECT_FALSE(manager->cardFrame->isVisible()) << "no owned card: no card display";
    EXPECT_FALSE(manager->cardFill->isVisible());
    for (engine::Node* node :
        { static_cast<engine::Node*>(manager->barrelCounter),
            static_cast<engine::Node*>(manager->walletCounter),
            static_cast<engine::Node*>(manager->cardFrame), static_cast<engine::Node*>(manager->cardFill) }) {
        EXPECT_EQ(opacityOf(node), 0);
    }
    manager->start();
    grabBarrel();
    // Thirty frames give the HUD's fade-in time to finish after the first grab.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(opacityOf(manager->barrelCounter), 255);
    EXPECT_EQ(opacityOf(manager->walletCounter), 255);
    EXPECT_EQ(opacityOf(manager->cardFrame), 0) << "the card display fades in only with owned cards";
    EXPECT_EQ(manager->barrelCounter->text, "x1");
    // Each number stands beside its icon, the wallet's "x" too.
    tvtest::expectNumberClearOfIcon(manager->barrelCounter, "the barrel counter");
    tvtest::expectNumberClearOfIcon(manager->walletCounter, "the wallet");
}

TEST_F(ArcadeManagerTest, StartPutsOneBarrelAwayFromThePlayerAndIsIgnoredWhileRunning)
{
    // A non-zero card index shows that start resets it to 0.
    manager->cardManager.nextCardIndex = 3;
    manager->start();
    // The second call comes while running, so it must not add a barrel or replay the spawn sound.
    manager->start();
    const std::vector<dzBarrel*> barrels = standingBarrels();
    ASSERT_EQ(barrels.size(), 1u);
    EXPECT_EQ(manager->cardManager.nextCardIndex, 0);
    EXPECT_EQ(manager->occupiedCells, (std::set<int> { barrels[0]->cell }));
    EXPECT_EQ(barrels[0]->delegate, manager);
    EXPECT_TRUE(barrels[0]->getPosition().equals(manager->getCellPosition(barrels[0]->cell, Vec2(0, 1))));
    // The first barrel must stand at least 350 units from the player.
    EXPECT_GE(grid.getCellCenter(barrels[0]->cell).getDistance(player->getPosition()), 350.0f);
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { "sound:event:/Other/barrel/spawn" });
    ASSERT_NE(manager->beam, nullptr);
    EXPECT_TRUE(manager->beam->isVisible());
    // The beam marks the barrel's exact position.
    EXPECT_TRUE(manager->beam->getPosition().equals(barrels[0]->getPosition()));
}

TEST_F(ArcadeManagerTest, FirstBarrelStartsPlayAndTheTraps)
{
    manager->start();
    grabBarrel();
    // The mode delegate hears of the barrel pickup once, which starts the round.
    EXPECT_EQ(modeDelegate.collected, std::vector<int32_t> { kDzPickupBarrel });
    EXPECT_TRUE(rails.isStarted());
    EXPECT_FALSE(manager->firstBarrelPending);
    // The first grab also leaves the player's punch timer at 0.
    EXPECT_EQ(player->punchTimer, 0.0f);
    spawnPending();
    grabBarrel();
    // The second grab adds no further report to the delegate.
    EXPECT_EQ(modeDelegate.collected, std::vector<int32_t> { kDzPickupBarrel }) << "only the first barrel";
}

TEST_F(ArcadeManagerTest, EveryFifthBarrelIsALevelUpWithRicherCoins)
{
    manager->start();
    // rounds [4, 6, 9, 12, 15]: levels count from 1.
    const struct {
        int barrel;
        const char* sound;
        int newRounds;
        int coins;
    } cases[] = {
        { 1, "default", 0, 6 },
        { 2, "default", 0, 6 },
        { 4, "default", 0, 6 },
        { 5, "break_last", 1, 9 },
        { 6, "default", 0, 9 },
        { 10, "break_last", 1, 12 },
    };
    int grabbed = 0;
    for (const auto& c : cases) {
        // Grabs up to one before this case's barrel. For example, after case 2 (grabbed = 2), case
        // 4 grabs 4 - 1 - 2 = 1 more.
        grabBarrels(c.barrel - 1 - grabbed);
        clearCoins();
        // Coins and log are reset so the counts below cover only this case's single grab.
        log.clear();
        grabBarrel();
        grabbed = c.barrel;
        EXPECT_EQ(manager->barrelsGrabbed, c.barrel);
        // Each grab plays the break sound once, plus either the default sound or, on a level-up,
        // break_last.
        EXPECT_EQ(std::count(log.begin(), log.end(), "sound:event:/Other/barrel/break"), 1) << c.barrel;
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("sound:event:/Other/barrel/") + c.sound), 1)
            << c.barrel;
        EXPECT_EQ(std::count(log.begin(), log.end(), "event:event_new_round"), c.newRounds) << c.barrel;
        EXPECT_EQ(std::count(log.begin(), log.end(), "event:event_barrel_grabbed"), 1);
        EXPECT_EQ(coinValue(), c.coins) << c.barrel;
        EXPECT_EQ(entityWorld->pickupsController.pendingSpawns.size(), 1u) << "the next barrel waits 0.5 s";
        // Releases the delayed barrel so the next case can grab it.
        spawnPending();
    }
}

TEST_F(ArcadeManagerTest, CoinsAddUpWithoutBankingAndTellTheScene)
{
    manager->start();
    grabBarrel();
    const int before = getTotalCurrency();
    std::vector<dzPickup*> coins = pickupsOfType(kDzPickupCoin);
    ASSERT_FALSE(coins.empty());
    for (dzPickup* coin : coins) {
        EXPECT_EQ(coin->delegate, manager);
        // Called directly, as a touch would report each coin to the manager.
        manager->pickupCollected(coin, player);
    }
    EXPECT_EQ(manager->coinsCollected, 6);
    // The run's coins are not added to the stored currency; only the wallet text counts them on
    // top of it.
    EXPECT_EQ(getTotalCurrency(), before);
    EXPECT_EQ(manager->walletCounter->text, std::to_string(before + 6) + "x");
    // The delegate holds the first barrel plus one entry per coin.
    EXPECT_EQ(modeDelegate.collected.size(), 1 + coins.size());
}

TEST_F(ArcadeManagerTest, TheBarrelsCardPutsTheRestOfTheLevelOnTheField)
{
    manager->start();
    // At 7 grabbed the run is on level 2, whose last barrel is the tenth.
    grabBarrels(7);
    ASSERT_EQ(standingBarrels().size(), 1u);
    manager->cardManager.activateCard(kDzCardTypeBarrels);
    // The card fills the field with the rest of the level: barrels 8, 9 and 10, one already
    // standing plus two more.
    EXPECT_EQ(standingBarrels().size(), 3u) << "two more at once at 7 grabbed";
    EXPECT_TRUE(manager->barrelsCardActive);
    EXPECT_FALSE(manager->respawnBarrels);
    grabBarrel();
    grabBarrel();
    // While the card is active, grabs queue no delayed barrel.
    EXPECT_TRUE(entityWorld->pickupsController.pendingSpawns.empty());
    EXPECT_EQ(standingBarrels().size(), 1u);
    // The tenth grab levels up, and with the card still on, the next level's five barrels appear
    // together.
    grabBarrel();
    EXPECT_EQ(manager->barrelsGrabbed, 10);
    EXPECT_EQ(standingBarrels().size(), 5u) << "the next level at once";
    EXPECT_TRUE(entityWorld->pickupsController.pendingSpawns.empty()) << "and no delayed barrel";
    std::set<int> cells;
    for (dzBarrel* barrel : standingBarrels()) {
        cells.insert(barrel->cell);
    }
    // The five barrels stand on five distinct cells.
    EXPECT_EQ(cells.size(), 5u);

    // Worn off: the next level up brings back one barrel at a time.
    manager->cardManager.deactivateCard();
    EXPECT_FALSE(manager->barrelsCardActive);
    // Five more grabs reach 15, the next level-up, which restores one-at-a-time spawning.
    grabBarrels(5);
    EXPECT_TRUE(manager->respawnBarrels);
}

TEST_F(ArcadeManagerTest, GreedGildsTheBarrelsAndPaysInGold)
{
    manager->start();
    step();
    manager->cardManager.activateCard(kDzCardTypeGreed);
    // Activating greed gilds the barrel already standing.
    EXPECT_TRUE(standingBarrels()[0]->golden);
    // A player wearing greed (its multiplier 2) doubles the level's budget: 6 x 2 in gold.
    player->activeCard = kDzCardTypeGreed;
    player->coinMultiplier = 2.0f;
    grabBarrel();
    std::vector<dzPickup*> coins = pickupsOfType(kDzPickupCoin);
    EXPECT_EQ(coins.size(), 2u);
    EXPECT_EQ(coinValue(), 20);
    spawnPending();
    // A barrel that spawns while greed is active is gilded as well.
    EXPECT_TRUE(standingBarrels()[0]->golden);
    manager->cardManager.deactivateCard();
    // Deactivating the card removes the gilding from the standing barrel.
    EXPECT_FALSE(standingBarrels()[0]->golden);
}

TEST_F(ArcadeManagerTest, CoinBudgets)
{
    struct Case {
        const char* name;
        const char* config;
        bool greed;
        std::vector<std::string> kinds;
        const char* logLine;
    };
    // Level 1 reads the second entry of rounds, so each config repeats its budget. Kinds worth
    // zero or less are dropped: with only silver at 5, a budget of 12 pays two silver. Empty
    // rounds or no kinds give no coins and log the reason.
    const Case cases[] = {
        { "greed, budget 25, gold 10",
            R"({"values": {"bronze": 1, "gold": 10, "silver": 5}, "rounds": [25, 25]})", true,
            { "gold", "gold", "gold" }, nullptr },
        { "budget 3", R"({"values": {"bronze": 1, "gold": 10, "silver": 5}, "rounds": [3, 3]})", false,
            { "bronze", "bronze", "bronze" }, nullptr },
        { "greed without gold pays in the richest kind",
            R"({"values": {"bronze": 1, "silver": 5}, "rounds": [25, 25]})", true,
            { "silver", "silver", "silver", "silver", "silver" }, "greed gives 'silver'" },
        { "kinds worth nothing are left out",
            R"({"values": {"bronze": 0, "gold": -2, "silver": 5}, "rounds": [12, 12]})", false,
            { "silver", "silver" }, "'bronze'" },
        { "no rounds, no coins", R"({"values": {"bronze": 1}, "rounds": []})", false, {}, "0 rounds" },
        { "no kinds, no coins", R"({"values": {}, "rounds": [4]})", true, {}, "0 coin kinds" },
    };
    for (const Case& c : cases) {
        tvtest::LogCapture logs;
        setUpManager(c.config);
        // Greed is set on the manager itself here, not on the player as in the greed test.
        manager->activeCard = c.greed ? kDzCardTypeGreed : kDzCardTypeNone;
        // Seeds 1 to 11 are tried so the expected kinds must hold whatever the random draw.
        for (uint32_t seed = 1; seed < 12; ++seed) {
            dzRandom::seed(seed);
            std::vector<std::string> kinds;
            coinsOf(1, 1.0f, &kinds);
            EXPECT_EQ(kinds, c.kinds) << c.name << ", seed " << seed;
        }
        if (c.logLine) {
            // When given, the logLine text must appear in the captured log, which names why coins
            // were changed or left out.
            EXPECT_NE(logs.text().find(c.logLine), std::string::npos) << c.name;
        }
    }
}

TEST_F(ArcadeManagerTest, LevelsBeyondTheRoundsUseTheLastOne)
{
    // Level 1 pays 6 and level 4 pays 15. Level 9 is past the end of rounds, so it uses the last
    // entry, 15.
    const std::pair<int, int> cases[] = { { 1, 6 }, { 4, 15 }, { 9, 15 } };
    for (const auto& [level, value] : cases) {
        EXPECT_EQ(coinsOf(level, 1.0f), value) << "level " << level;
    }
    // A single-entry rounds list answers for every level, here level 3.
    setUpManager(R"({"values": {"bronze": 1}, "rounds": [7]})");
    EXPECT_EQ(coinsOf(3, 1.0f), 7) << "a single round serves every level";
}

TEST_F(ArcadeManagerTest, ALostOrDestroyedBarrelIsReplacedAtOnceForNothing)
{
    manager->start();
    // Both ways of losing a barrel are checked, each against the barrel standing at that point.
    for (const bool destroyed : { true, false }) {
        dzBarrel* old = standingBarrels().at(0);
        const int oldCell = old->cell;
        log.clear();
        if (destroyed) {
            // Destroyed with no destroyer.
            old->destroyBy(nullptr);
        } else {
            old->fellOutOfArena();
        }
        const std::vector<dzBarrel*> barrels = standingBarrels();
        ASSERT_EQ(barrels.size(), 1u);
        EXPECT_NE(barrels[0], old);
        // The replacement appears at once, on a different cell, and pays nothing.
        EXPECT_NE(barrels[0]->cell, oldCell);
        EXPECT_TRUE(manager->occupiedCells.count(oldCell)) << "until the old barrel leaves";
        EXPECT_EQ(manager->barrelsGrabbed, 0);
        EXPECT_TRUE(pickupsOfType(kDzPickupCoin).empty());
        EXPECT_TRUE(entityWorld->pickupsController.pendingSpawns.empty());
        // Two steps let the old barrel leave, after which only the new barrel's cell stays
        // occupied.
        step();
        step();
        EXPECT_EQ(manager->occupiedCells, (std::set<int> { barrels[0]->cell }));
    }
}

TEST_F(ArcadeManagerTest, TheBarrelManipulatorHidesAndMovesTheBarrels)
{
    std::vector<std::string> animations;
    // Replaces the animation service to record animation names; returning true stands in for a
    // successful play.
    dzArenaServices::get().playAnimation
        = [&animations](engine::Sprite*, const std::string& name, bool, int, bool, float) {
              animations.push_back(name);
              return true;
          };
    manager->start();
    // With nothing grabbed, the barrels card puts all five barrels of level 1 on the field.
    manager->cardManager.activateCard(kDzCardTypeBarrels);
    step();
    const std::vector<dzBarrel*> barrels = standingBarrels();
    ASSERT_EQ(barrels.size(), 5u);
    animations.clear();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The hide event plays the dissolve animation on each barrel and hides them all.
    dispatcher->dispatchCustomEvent("event_cart_barrelmanipulator_hide_barrel");
    EXPECT_EQ(animations, std::vector<std::string>(5, "TVL_barrelmanipulator_dissolvecloud"));
    for (dzBarrel* barrel : barrels) {
        EXPECT_FALSE(barrel->isVisible());
    }
    // The reposition event shows each barrel again at its new cell, and the occupied set matches
    // those cells exactly.
    dispatcher->dispatchCustomEvent("event_cart_barrelmanipulator_reposition_barrel");
    std::set<int> cells;
    for (dzBarrel* barrel : barrels) {
        EXPECT_TRUE(barrel->isVisible());
        EXPECT_TRUE(barrel->getPosition().equals(manager->getCellPosition(barrel->cell, Vec2(0, 1))));
        cells.insert(barrel->cell);
    }
    EXPECT_EQ(cells.size(), 5u) << "no two barrels share a cell";
    EXPECT_EQ(manager->occupiedCells, cells);
}

TEST_F(ArcadeManagerTest, TheCardDisplayFillsAFourteenthPerCountedBarrel)
{
    // Owned cards fill the deck, so the display has a card to show and the 15th barrel can send
    // one.
    manager->cardManager.ownedCards = { kDzCardTypeShield, kDzCardTypeMagnet };
    manager->cardManager.refillDeck();
    manager->start();
    // Each counted barrel adds 1/14: 7 barrels give 0.5 and 14 give 1.0. The 15th sends the card
    // and starts the fill again at 0.
    const std::pair<int, float> cases[] = { { 1, 1.0f / 14 }, { 7, 0.5f }, { 14, 1.0f }, { 15, 0.0f } };
    int grabbed = 0;
    for (const auto& [barrels, fill] : cases) {
        grabBarrels(barrels - grabbed);
        grabbed = barrels;
        EXPECT_NEAR(manager->cardFill->fill, fill, 1e-6) << barrels;
    }
    // The 15th sent deck[0]; the display shows the next one.
    ASSERT_NE(manager->cardManager.cardOnField, nullptr);
    // The expected frame is the tier-one image of deck[1], the card after the one sent.
    const engine::Rect expected = engine::SpriteFrameCache::getInstance()
                                      ->getSpriteFrameByName(cardTierOneImage(manager->cardManager.deck[1]))
                                      ->getRect();
    EXPECT_EQ(manager->cardFill->fullRect.origin.x, expected.origin.x);
    EXPECT_EQ(manager->cardFill->fullRect.size.width, expected.size.width);
}

TEST_F(ArcadeManagerTest, TheCardClockEndsATimedCard)
{
    dzCardManager& cards = manager->cardManager;
    cards.activateCard(kDzCardTypeGreed);
    // Shortened to 0.5 s so a few 0.25 s updates end the card.
    cards.duration = 0.5f;
    int updates = 0;
    while (cards.activeCard != kDzCardTypeNone && updates < 10) {
        manager->update(0.25f);
        ++updates;
    }
    // 0, 0.25, 0.5 are not over 0.5; 0.75 is.
    EXPECT_EQ(updates, 4);
    // Shield is activated without setting a duration.
    cards.activateCard(kDzCardTypeShield);
    for (int i = 0; i < 100; ++i) {
        manager->update(1.0f);
    }
    EXPECT_EQ(cards.activeCard, kDzCardTypeShield) << "no duration: worn until something else ends it";
}

TEST_F(ArcadeManagerTest, HighScoreStatNames)
{
    // Arenas 0 to 2 map to their own stat names; any other arena, negative ones too, maps to the
    // error name.
    const std::pair<int, const char*> cases[] = { { 0, "high_score_arcade_arena_one" },
        { 1, "high_score_arcade_arena_two" }, { 2, "high_score_arcade_arena_three" },
        { 3, "high_score_arcade_error!" }, { -1, "high_score_arcade_error!" } };
    for (const auto& [arena, name] : cases) {
        currentGameSetup.arena = arena;
        EXPECT_EQ(dzGmArcadeManager::getHighScoreStatName(), name);
    }
}

TEST_F(ArcadeManagerTest, TheHighScoreKeepsTheBest)
{
    int notified = 0;
    // Counts the "hey" events the manager dispatches when it records a new best.
    engine::EventListenerCustom* listener
        = engine::EventListenerCustom::create("hey", [&notified](engine::EventCustom*) { ++notified; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 3);
    dzStats* stats = dzStats::getInstance();
    const struct {
        int stored;
        int barrels;
        int expected;
        int notifications;
    } cases[] = { { 0, 5, 5, 1 }, { 8, 5, 8, 0 }, { 5, 5, 5, 0 }, { 3, 40, 40, 1 } };
    for (const auto& c : cases) {
        dzStatRecord* record = stats->findStat("high_score_arcade_arena_one");
        ASSERT_NE(record, nullptr);
        record->value = engine::Value(c.stored);
        notified = 0;
        manager->barrelsGrabbed = c.barrels;
        // -1 lets the first updateHighScore call record the stored best before the run.
        manager->bestBeforeRound = -1;
        manager->updateHighScore();
        EXPECT_EQ(dzGmArcadeManager::getHighScore(), c.expected);
        EXPECT_EQ(notified, c.notifications);
        if (c.notifications) {
            EXPECT_TRUE(stats->isDirty());
        }
        // The best before the run stays as the first call found it.
        manager->updateHighScore();
        EXPECT_EQ(manager->bestBeforeRound, c.stored);
    }
    // Removed here because the listener's callback captures a local of this test.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(ArcadeManagerTest, ABarrelCarriedOffFreesItsCellAtOnce)
{
    manager->start();
    const std::vector<dzBarrel*> barrels = standingBarrels();
    ASSERT_EQ(barrels.size(), 1u);
    const int cell = barrels[0]->cell;
    ASSERT_EQ(manager->occupiedCells, (std::set<int> { cell }));
    // Leaving the cell sets the barrel's cell to -1 and frees it from occupiedCells without
    // waiting a step.
    barrels[0]->leaveCell();
    EXPECT_EQ(barrels[0]->cell, -1);
    EXPECT_TRUE(manager->occupiedCells.empty()) << "no longer blocks the cells around it";
}

} // namespace
