/*
 * Tests for the barrel pickup on the plain arena fixture, with no sprite sheet and no sound
 * recording. A barrel starts transparent with a 15×16 half-size body. Invisible or exploded
 * barrels ignore touches, and `explode` acts only once, lifting a golden barrel twice as far. When
 * a barrel is destroyed it reports at once, but it is removed only after its break animation ends;
 * each entry into the scene plays a poof.
 */
#include "game/arena/pickups/dzBarrel.h"

#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class BarrelTest : public tvtest::ArenaTest {
protected:
    // Does what `place` does in the challenge fixture but does not step, so each test decides when
    // the barrel goes live.
    dzBarrel* spawn(float x, float y)
    {
        dzBarrel* barrel = dzBarrel::create(&world, Vec2(x, y));
        barrel->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(barrel, -1.0f, nullptr);
        return barrel;
    }
};

TEST_F(BarrelTest, FadesInWithABodyAndATypeOfItsOwn)
{
    dzBarrel* barrel = dzBarrel::create(&world, Vec2(100, 200));
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->type, kDzPickupBarrel);
    EXPECT_EQ(barrel->getOpacity(), 0);
    ASSERT_NE(barrel->body, nullptr);
    EXPECT_TRUE(barrel->body->box.halfSize.equals(Vec2(15, 16)));
    EXPECT_TRUE(barrel->getPosition().equals(Vec2(100, 200)));
    EXPECT_EQ(barrel->cell, -1);
}

TEST_F(BarrelTest, InvisibleOrExplodedBarrelsIgnoreTouches)
{
    addPlayer(0, 300, 300);
    dzBarrel* hidden = spawn(300, 300);
    hidden->setVisible(false);
    // The first step makes the barrel live and the second checks touches, which a hidden barrel
    // ignores.
    step();
    step();
    EXPECT_TRUE(delegate.calls.empty());

    hidden->setVisible(true);
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });

    hidden->explode();
    EXPECT_TRUE(hidden->exploded);
    EXPECT_EQ(hidden->body, nullptr);
    // Exploding lifts a plain barrel by 16, from 300 to 316.
    EXPECT_NEAR(hidden->getPositionY(), 316.0f, 0.01f);
    hidden->collect(players[0]);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
}

TEST_F(BarrelTest, ExplodeActsOnceAndAGoldenBarrelRisesHigher)
{
    dzBarrel* barrel = spawn(300, 300);
    barrel->setGolden(true);
    step();
    const int32_t freeBefore = world.freeCount;
    barrel->explode();
    EXPECT_EQ(world.freeCount, freeBefore + 1);
    // The second call frees nothing more, so `freeCount` stays one above its starting value.
    barrel->explode();
    EXPECT_EQ(world.freeCount, freeBefore + 1);
    // A golden barrel rises 32, from 300 to 332, twice the plain lift.
    EXPECT_NEAR(barrel->getPositionY(), 332.0f, 0.01f);
    EXPECT_FALSE(barrel->shine->isVisible());
}

TEST_F(BarrelTest, DestroyedBarrelsBreakThenReportAndLeaveLater)
{
    int exploding = 0;
    // Only the explode animation "plays": it runs a 0.5 s delay under the given tag, so the barrel
    // sees its break as running until that delay ends. Every other animation reports that it did
    // not play.
    dzArenaServices::get().playAnimation
        = [&exploding](engine::Sprite* sprite, const std::string& name, bool, int tag, bool, float) {
              if (name != "TVL_barrel_explode") {
                  return false;
              }
              ++exploding;
              sprite->runAction(engine::DelayTime::create(0.5f))->setTag(tag);
              return true;
          };
    dzBarrel* barrel = spawn(300, 300);
    step();
    // A null cause still reports `destroyed` straight away.
    barrel->destroyBy(nullptr);
    EXPECT_EQ(exploding, 1);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "destroyed" });
    step();
    EXPECT_FALSE(barrel->removed) << "the break is still playing";
    // The first pass of the new action only starts its clock.
    engine::Director::getInstance()->getScheduler()->update(0.0f);
    // A 0.6 s pass outlasts the 0.5 s delay, and the next two steps then report the removal.
    engine::Director::getInstance()->getScheduler()->update(0.6f);
    step();
    step();
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "destroyed", "removed" }));
}

TEST_F(BarrelTest, APoofOnEveryEnter)
{
    int poofs = 0;
    dzArenaServices::get().playAnimation
        = [&poofs](engine::Sprite*, const std::string& name, bool, int, bool, float) {
              // Returning false makes every animation fail, which is what ends the cloud and
              // leaves `poof` null.
              poofs += name == "TVL_barrel_poof" ? 1 : 0;
              return false;
          };
    dzBarrel* barrel = dzBarrel::create(&world, Vec2(100, 100));
    // Retained so that `removeFromParent` does not free the barrel between the two entries; this
    // is balanced by the release at the end.
    barrel->retain();
    layer->addChild(barrel);
    barrel->removeFromParent();
    layer->addChild(barrel);
    EXPECT_EQ(poofs, 2);
    EXPECT_EQ(barrel->poof, nullptr) << "an animation that does not play ends the cloud";
    barrel->removeFromParent();
    barrel->release();
}

} // namespace
