/*
 * Tests the coin pickup: which type names make coins, the short delay before a coin can be
 * collected, and that two players on one coin collect it once. It also covers the three-second
 * blink after the lifetime ends and the landing sound. SetUp swaps the arena services' playEvent
 * hook so every sound path is stored in sounds, and count tallies them. spawn gives a gold coin
 * the recording delegate and passes it to the pickups controller. tick runs the scheduler twice,
 * so new timers and actions first start and then advance.
 */
#include "game/arena/pickups/dzCoin.h"

#include "engine/foundation/Scheduler.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class CoinTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        tvtest::ArenaTest::SetUp();
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return -1;
        };
    }

    dzCoin* spawn(float x, float y, const Vec2& velocity = Vec2::ZERO)
    {
        dzCoin* coin = dzCoin::create(&world, "gold", Vec2(x, y), velocity, 0.0f);
        coin->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(coin, -1.0f, nullptr);
        return coin;
    }
    // The first pass of a new timer or action only starts its clock.
    void tick(float seconds)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->update(0.0f);
        scheduler->update(seconds);
    }
    int count(const std::string& path) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
    }

    std::vector<std::string> sounds;
};

TEST_F(CoinTest, OnlyKnownTypesMakeCoins)
{
    EXPECT_EQ(dzCoin::create(&world, "copper", Vec2(10, 10), Vec2::ZERO, 0.0f), nullptr);
    // The last argument becomes the body's friction, and the spin animation name is built from the
    // type name.
    dzCoin* coin = dzCoin::create(&world, "bronze", Vec2(10, 10), Vec2::ZERO, 0.3f);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->type, kDzPickupCoin);
    EXPECT_EQ(coin->spinAnimation, "TVL_coin_rotate_bronze");
    EXPECT_FLOAT_EQ(coin->body->friction, 0.3f);
    EXPECT_FLOAT_EQ(coin->splashSize, 10.0f);
}

TEST_F(CoinTest, CollectableOnlyAfterTwoTenthsOfASecond)
{
    addPlayer(0, 300, 300);
    dzCoin* coin = spawn(300, 300);
    step();
    // Ticks of 0.19 s and then 0.02 s fall on either side of 0.2 s. Touching at 0.19 s collects
    // nothing. At 0.21 s the coin is collected once, loses its body and plays the pickup sound.
    tick(0.19f);
    step();
    EXPECT_TRUE(delegate.calls.empty()) << "touched at 0.19 s";
    tick(0.02f);
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" }) << "touched at 0.21 s";
    EXPECT_EQ(coin->body, nullptr);
    EXPECT_EQ(count("event:/Other/coin/pickup"), 1);
}

TEST_F(CoinTest, TwoPlayersOnOneCoinCollectItOnceAndItRisesAway)
{
    gbxPlayer* first = addPlayer(0, 300, 300);
    addPlayer(1, 300, 300);
    dzCoin* coin = spawn(300, 300);
    step();
    tick(0.3f);
    step();
    // Both players overlap the coin for two steps, yet there is one collection, credited to the
    // player added first.
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    EXPECT_EQ(delegate.collectors[0], first);
    // Updates during the rise have no body to read.
    tick(0.2f);
    step();
    EXPECT_FALSE(coin->removed);
    // After 0.2 s of the rise, the coin stands about 40 points above its start. After 0.25 s more
    // it has been removed.
    EXPECT_NEAR(coin->getPositionY(), 340.0f, 1.0f);
    tick(0.25f);
    EXPECT_TRUE(coin->removed);
}

TEST_F(CoinTest, AnExpiredCoinBlinksThreeSecondsStillCollectableThenGoes)
{
    dzCoin* coin = spawn(300, 300);
    coin->lifetime = 0.5f;
    step();
    tick(0.3f);
    // The loop steps until age reads -1, at most 40 times, and the assertion below requires that
    // it got there.
    for (int i = 0; i < 40 && coin->age != -1.0f; ++i) {
        step();
    }
    ASSERT_FLOAT_EQ(coin->age, -1.0f);
    // At 2.9 s into the blink the coin is still present and overlaps a player. After 0.2 s more
    // the three seconds have passed and it is removed.
    tick(2.9f);
    EXPECT_FALSE(coin->removed);
    EXPECT_TRUE(coin->overlaps(addPlayer(0, 300, 300)));
    tick(0.2f);
    EXPECT_TRUE(coin->removed);
}

TEST_F(CoinTest, EveryLandingPlaysTheLandingSound)
{
    dzCoin* coin = spawn(300, 300);
    step();
    // Lands, slides along, drops off the edge, lands again: the ground flags
    // as the world's step leaves them.
    const std::pair<bool, bool> steps[] = { { false, false }, { true, false }, { true, true }, { true, true },
        { false, true }, { false, false }, { true, false }, { true, true } };
    // Of the eight flag pairs, only the two where onGround is true and wasOnGround is false are
    // landings, so exactly two landing sounds are expected.
    for (const auto& [onGround, wasOnGround] : steps) {
        coin->body->onGround = onGround;
        coin->body->wasOnGround = wasOnGround;
        coin->update(tvtest::kArenaStep);
    }
    EXPECT_EQ(count("event:/Other/coin/hit_ground"), 2);
}

} // namespace
