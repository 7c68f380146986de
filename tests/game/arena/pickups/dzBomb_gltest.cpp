/*
 * Tests for bombs that players drop. The fixture hooks the static rocket launcher, records each
 * request and then launches real homing rockets. `drop` arms a bomb for an owner and adds it at
 * once, and `scriptRandom` fixes the random values. The owner can walk over his own bomb, while an
 * opponent's touch takes it away without firing. A drained fuse fires three rockets in the owner's
 * colour, even when the clock could not be built.
 */
#include "game/arena/pickups/dzBomb.h"

#include "engine/scenegraph/ProgressTimer.h"
#include "game/arena/hud/dzTimer.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "tests/game/arena/pickups/PickupResourceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

using engine::Vec2;

// The arguments of one rocket launch, as passed to the launcher hook.
struct Launch {
    Vec2 position;
    Vec2 direction;
    float speed = 0.0f;
    float life = 0.0f;
    std::string frame;
};

// Bombs with the real rockets; every launch is recorded as asked for.
class BombTest : public tvtest::PickupResourceTest {
protected:
    void SetUp() override
    {
        PickupResourceTest::SetUp();
        // The hook is static, so `TearDown` clears it; otherwise later tests would push into this
        // fixture's freed `launches`.
        dzTrapsController::rocketLauncher
            = [this](dzTrapsController& controller, const Vec2& position, const Vec2& direction, float speed,
                  float life, const std::string& frame) -> dzTrap* {
            launches.push_back({ position, direction, speed, life, frame });
            return dzTrapPojectileRocket::launchHoming(controller, position, direction, speed, life, frame);
        };
    }

    void TearDown() override
    {
        dzTrapsController::rocketLauncher = nullptr;
        PickupResourceTest::TearDown();
    }

    // A bomb of the owner, armed and placed as a player drops it.
    dzBomb* drop(int32_t owner, float x, float y, float fuse)
    {
        dzBomb* bomb = dzBomb::create(&world, Vec2(x, y));
        bomb->setOwner(owner);
        bomb->arm(fuse);
        // The bomb goes straight into the pickups controller, so there is no placement delay.
        EXPECT_TRUE(entityWorld->pickupsController.addNow(bomb, 2));
        return bomb;
    }

    size_t trapObjects() const
    {
        // Counts both live and pending traps, so a rocket launched during the current step is
        // still seen.
        return entityWorld->trapsController.liveObjects.size()
            + entityWorld->trapsController.pendingObjects.size();
    }

    // The game's random source gives these values, then 0.
    void scriptRandom(std::deque<int> values)
    {
        // The deque is captured by value in a mutable lambda, so each call pops its own copy. For
        // example, with {5}, the calls return 5, then 0, then 0.
        dzArenaServices::get().random = [values]() mutable {
            const int value = values.empty() ? 0 : values.front();
            if (!values.empty()) {
                values.pop_front();
            }
            return value;
        };
    }

    std::vector<Launch> launches;
};

TEST_F(BombTest, TheOwnerWalksOverHisBombAndAnOpponentTakesItAwayWithoutRockets)
{
    addPlayer(0, 200, 300);
    addPlayer(1, 600, 300);
    struct Case {
        int32_t owner;
        int32_t toucher;
        bool taken;
    };
    // In each case the toucher stands on the drop point: the owner's own touch leaves the bomb,
    // and the opponent's touch removes it.
    for (const Case& touch :
        { Case { 0, 0, false }, Case { 0, 1, true }, Case { 1, 1, false }, Case { 1, 0, true } }) {
        const Vec2 at = players[static_cast<size_t>(touch.toucher)]->getPosition();
        dzBomb* bomb = drop(touch.owner, at.x, at.y, 4.0f);
        // Retained so the bomb can be read after removal; `setRemoved` plus a step clears it
        // before the next case, and then it is released.
        bomb->retain();
        step();
        step();
        EXPECT_EQ(bomb->removed, touch.taken) << "owner " << touch.owner << ", touched by " << touch.toucher;
        EXPECT_EQ(bomb->getParent() == nullptr, touch.taken);
        EXPECT_FALSE(bomb->exploded);
        bomb->setRemoved(true);
        step();
        bomb->release();
    }
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(trapObjects(), 0u);
}

TEST_F(BombTest, TheDrainedClockBurstsIntoThreeHomingRocketsInTheOwnersColours)
{
    for (int32_t owner : { 0, 1 }) {
        launches.clear();
        // Direction lean, then speed, for each rocket.
        scriptRandom({ 50, 10, 150, 90, 0, 99 });
        dzBomb* bomb = drop(owner, 300, 200, 0.5f);
        // Owner 0 shows the b frame and owner 1 the a frame; the rockets below use the same
        // pairing.
        EXPECT_TRUE(
            bomb->isFrameDisplayed(frameNamed(owner == 0 ? "TVL_mp_barrel_b.png" : "TVL_mp_barrel_a.png")));
        auto* clock = dynamic_cast<dzTimer*>(bomb->attachedNode);
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->getParent(), bomb);
        EXPECT_EQ(clock->getLocalZOrder(), 999);
        EXPECT_EQ(clock->mode, 1) << "draining";
        EXPECT_FLOAT_EQ(clock->duration, 0.5f);
        EXPECT_TRUE(clock->getPosition().equals(Vec2(9, 33)));
        EXPECT_FLOAT_EQ(clock->fill->getPercentage(), 100.0f);

        int steps = 0;
        // The loop is capped at 100 steps, so a bomb that never explodes fails the test instead of
        // hanging it.
        while (!bomb->exploded && steps < 100) {
            step();
            ++steps;
        }
        EXPECT_NEAR(steps, 31, 1) << "half a second of fixed steps";
        ASSERT_EQ(launches.size(), 3u);
        const Vec2 directions[] = { Vec2(1.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(2.0f, 1.0f) };
        const float speeds[] = { 210.0f, 290.0f, 299.0f };
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(launches[i].position.equals(Vec2(300, 200)));
            // Compared against the normalised vector, so the launcher receives a unit direction.
            EXPECT_LT(launches[i].direction.getDistance(directions[i].getNormalized()), 1e-5f) << i;
            EXPECT_FLOAT_EQ(launches[i].speed, speeds[i]);
            EXPECT_FLOAT_EQ(launches[i].life, 2.5f);
        }
        const std::vector<dzTrap*>& rockets = entityWorld->trapsController.liveObjects;
        ASSERT_EQ(rockets.size(), 3u);
        const std::string rocketFrame = owner == 0 ? "TVL_mp_rocket_b.png" : "TVL_mp_rocket_a.png";
        for (dzTrap* trap : rockets) {
            auto* rocket = dynamic_cast<dzTrapPojectileRocket*>(trap);
            ASSERT_NE(rocket, nullptr);
            EXPECT_EQ(rocket->getTag(), kDzTrapTypeRocketHeat);
            EXPECT_TRUE(rocket->heatSeeking);
            EXPECT_TRUE(rocket->active);
            EXPECT_FALSE(rocket->fixedTarget) << "it homes on the players like every trap";
            EXPECT_EQ(rocket->getParent(), layer);
            EXPECT_EQ(rocket->getLocalZOrder(), 44);
            EXPECT_TRUE(rocket->isFrameDisplayed(frameNamed(rocketFrame))) << "owner " << owner;
            EXPECT_LT(rocket->getPosition().getDistance(Vec2(300, 200)), 10.0f);
        }
        EXPECT_EQ(bomb->attachedNode, nullptr);
        EXPECT_EQ(bomb->body, nullptr);
        // Exploding frees the body and lifts the bomb 32, from 200 to 232.
        EXPECT_NEAR(bomb->getPositionY(), 232.0f, 0.5f);
        EXPECT_TRUE(bomb->removed) << "without an explosion animation it goes at once";
        // Clears the rockets and sets up the entity world again, so the second owner's pass sees
        // only its own three rockets.
        entityWorld->trapsController.clear();
        entityWorld->init(layer, &world, nullptr);
    }
}

TEST_F(BombTest, WithoutItsClockTheBombStillBurstsOnTime)
{
    // Without the sheet's frames the clock is not built, which leaves `attachedNode` null.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
        "spritesheets/ingame/TVL_ingame.plist");
    dzBomb* bomb = drop(0, 300, 200, 0.25f);
    EXPECT_EQ(bomb->attachedNode, nullptr);
    // A 0.25 s fuse has not burst after 14 steps but has after 16, in line with about 31 steps per
    // half second.
    for (int i = 0; i < 14; ++i) {
        step();
    }
    EXPECT_FALSE(bomb->exploded);
    step();
    step();
    EXPECT_TRUE(bomb->exploded);
    EXPECT_EQ(launches.size(), 3u);
}

} // namespace
