/*
 * Drives the water filler trap through the shared trap test world. Each test spawns one filler and
 * steps the world until the carrier is active, and where needed until its water surface reaches
 * the full level of 300. It then places test bodies, players, pickups or drops in the water and
 * checks how the filler reacts to them. Where a test queues values in the fixture's draws list,
 * set-up values such as the kicked column and the ray placement are fixed by those values. Splash
 * sounds are counted from the recorded played list, which tests clear before each entry they
 * measure. The last test dismisses all traps and listens for the removal event to check the order
 * of the drain.
 */
#include "game/traps/water/dzTrapCarrierWaterFiller.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"
#include "game/traps/water/dzWaterSurface.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec2;

constexpr const char* kSplashSound = "event:/Traps/waterfiller/splash";

class WaterFillerTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        // A splash animation that runs half a second under its tag.
        dzArenaServices::get().playAnimation
            = [](engine::Sprite* sprite, const std::string&, bool, int tag, bool, float) {
                  engine::Action* wait = engine::DelayTime::create(0.5f);
                  // Tagging the wait with the caller's tag lets the filler find a running splash
                  // through getActionByTag(kSplashTag); when the wait ends the splash counts as
                  // finished, which the later 31-frame run depends on.
                  wait->setTag(tag);
                  sprite->runAction(wait);
                  return true;
              };
    }

    // A filler on the bottom rail, stepped onto it.
    dzTrapCarrierWaterFiller* bringFiller()
    {
        // Fill duration 3 and sink power 0.9 are the spawn parameters; the 0.9 shows up again as
        // the damping of any body in the water.
        auto* filler = static_cast<dzTrapCarrierWaterFiller*>(spawn(
            kDzTrapTypeWaterFiller, { { "objectFillDuration", 3.0f }, { "objectSinkPower", 0.9f } }, 1));
        EXPECT_NE(filler, nullptr);
        // A null filler skips the loop and is returned as it is, so every caller asserts on it
        // before use.
        while (filler && filler->moveState != kDzCarrierActive) {
            step();
        }
        return filler;
    }

    void fill(dzTrapCarrierWaterFiller* filler)
    {
        // The level only rises and stops at 300 (see the simulation tests), so this returns once
        // the water is full.
        while (filler->surface->water.level < 300.0f) {
            step();
        }
    }

    tvtest::TestEntity* entityAt(float x, float y, float splashSize = 60.0f)
    {
        tvtest::TestEntity* entity = tvtest::TestEntity::create();
        tvtest::giveBody(entity, &world, x, y, 10, 10);
        // The splash size sets both the kick given to the water column under the entity and the
        // splash sprite's scale, as the entry test checks.
        entity->setSplashSize(splashSize);
        layer->addChild(entity);
        return entity;
    }

    int splashesPlayed() const { return countPlayed(kSplashSound); }
};

TEST_F(WaterFillerTest, SetUpBuildsTheWaterAndRaysFromTheDrawsInOrder)
{
    // The carrier's patrol draw, 30 wave draws, the kick, then four a ray.
    draws.assign(31, 0);
    // Kick draw 0 selects column 0, which is why columns[0] carries the -40 kick speed checked
    // below.
    draws.push_back(0);
    for (int draw : { 1, 500, 4, 3 }) {
        // These four draws fix the first ray's frame, its x of 500 and its scale of 1.7, all
        // checked below; its opacity starts at 0.
        draws.push_back(draw);
    }
    auto* filler = static_cast<dzTrapCarrierWaterFiller*>(
        spawn(kDzTrapTypeWaterFiller, { { "objectFillDuration", 3.0f }, { "objectSinkPower", 0.9f } }, 1));
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->getScale(), 1.0f);
    EXPECT_EQ(filler->width, 600.0f);
    EXPECT_EQ(filler->motion, 3);
    EXPECT_FLOAT_EQ(filler->sinkPower, 0.9f);
    for (float duration :
        { filler->idleDuration, filler->warningDuration, filler->attackDuration, filler->recoverDuration }) {
        // All four phase durations come out as -1 for this carrier.
        EXPECT_EQ(duration, -1.0f);
    }
    EXPECT_EQ(filler->getLocalZOrder(), dzTrapCarrierWaterFiller::kFillerZ);
    EXPECT_EQ(countPlayed("event:/Traps/waterfiller/fill"), 1);
    ASSERT_NE(filler->surface, nullptr);
    EXPECT_EQ(filler->surface->getParent(), filler);
    EXPECT_EQ(filler->surface->water.columns[0].speed, -40.0f);

    engine::Sprite* ray = filler->rays[0];
    EXPECT_TRUE(ray->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_waterFiller_ray_02.png")));
    EXPECT_EQ(ray->getPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(ray->getScale(), 1.7f);
    EXPECT_EQ(ray->getOpacity(), 0);
    for (engine::Sprite* body : filler->bodies) {
        EXPECT_EQ(body->getParent(), filler);
        EXPECT_EQ(body->getAnchorPoint().y, 0.0f);
    }

    // Every step: the filler at x 0, each ray hanging from the water line
    // with as much of its picture cut as the water is below full.
    step();
    step();
    EXPECT_EQ(filler->getPositionX(), 0.0f);
    for (size_t k = 0; k < filler->rays.size(); ++k) {
        engine::Sprite* each = filler->rays[k];
        const float h = filler->waterHeightAt(each->getPositionX());
        EXPECT_FLOAT_EQ(each->getPositionY(), h);
        // Worked example: with the water at h 280, cut = 15 + 10 = 25, so 25 units are dropped
        // from the ray's picture; at h 330 or more the cut clamps to 0, and it never exceeds the
        // picture's own height.
        const float cut = std::clamp(15.0f - (h - 300.0f) * 0.5f, 0.0f, filler->rayRects[k].size.height);
        EXPECT_FLOAT_EQ(each->getTextureRect().size.height, filler->rayRects[k].size.height - cut);
        // The cut is taken from the origin side of the texture rect, so the height shrinks and the
        // origin moves by the same amount.
        EXPECT_FLOAT_EQ(each->getTextureRect().origin.y, filler->rayRects[k].origin.y + cut);
    }
}

TEST_F(WaterFillerTest, OnlyAFullWaterSplashesAndEveryNewEntrySplashesAgain)
{
    dzTrapCarrierWaterFiller* filler = bringFiller();
    ASSERT_NE(filler, nullptr);
    const float rising = filler->surface->water.level;
    // Stepping only until the carrier is active must leave the water short of full, or the
    // no-splash check below would prove nothing.
    ASSERT_LT(rising, 300.0f);
    // 20 below the water line puts the entity in the water even while the water is still rising.
    tvtest::TestEntity* early = entityAt(200.0f, rising - 20.0f);
    EXPECT_TRUE(filler->overlaps(early));
    EXPECT_TRUE(early->inWater);
    // While in the water, the body's damping equals the spawn's sink power of 0.9.
    EXPECT_FLOAT_EQ(early->body->damping, 0.9f);
    EXPECT_EQ(splashesPlayed(), 0) << "the water still rises";
    EXPECT_TRUE(filler->splashes.empty());

    fill(filler);
    EXPECT_TRUE(filler->overlaps(early));
    EXPECT_EQ(splashesPlayed(), 0) << "already in the water";

    struct Case {
        float x;
        float splashSize;
        float scale;
        int32_t column;
    };
    // The column is x / 30 rounded down: 200 gives 6, 400 gives 13, 700 gives 23, and 960 gives
    // the resting column 32. The scales fit splashSize / 60 held between 0.3 and 1.2, so 6 gives
    // 0.3 and 120 gives 1.2.
    const Case cases[] = {
        { 200.0f, 60.0f, 1.0f, 6 },
        { 400.0f, 6.0f, 0.3f, 13 },
        { 700.0f, 120.0f, 1.2f, 23 },
        { 960.0f, 60.0f, 1.0f, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tvtest::TestEntity* entity = entityAt(c.x, 200.0f, c.splashSize);
        for (int entry = 1; entry <= 2; ++entry) {
            // Clearing the record makes splashesPlayed count only this entry's sound.
            played.clear();
            const size_t before = filler->splashes.size();
            EXPECT_TRUE(filler->overlaps(entity));
            EXPECT_EQ(splashesPlayed(), 1) << "entry " << entry;
            ASSERT_EQ(filler->splashes.size(), before + 1);
            engine::Sprite* splash = filler->splashes.back();
            EXPECT_EQ(splash->getParent(), filler);
            EXPECT_FLOAT_EQ(splash->getScaleX(), 2.0f * c.scale);
            EXPECT_FLOAT_EQ(splash->getScaleY(), 1.5f * c.scale);
            EXPECT_EQ(splash->getOpacity(), 155);
            EXPECT_NE(splash->getActionByTag(dzTrapCarrierWaterFiller::kSplashTag), nullptr);
            // Column 32 never moves, so its speed is not checked against the kick.
            if (c.column < 32) {
                EXPECT_EQ(filler->surface->water.columns[static_cast<size_t>(c.column)].speed, -c.splashSize);
            }
            // Out of the water and back in.
            entity->setPosition(c.x, 400.0f);
            EXPECT_FALSE(filler->overlaps(entity));
            EXPECT_FALSE(entity->inWater);
            // Leaving the water puts the damping back to 0.98.
            EXPECT_FLOAT_EQ(entity->body->damping, 0.98f);
            entity->setPosition(c.x, 200.0f);
        }
    }
    // The splash at x 960 reads the resting column 32 and stays at -10.
    step();
    EXPECT_FLOAT_EQ(filler->splashes.back()->getPositionY(), -10.0f);
    // The animations run with the frames.
    for (int i = 0; i < 31; ++i) {
        frame();
    }
    step();
    EXPECT_TRUE(filler->splashes.empty()) << "a splash goes when its animation ends";
    // Two entries per case made eight splashes, and none of them may remain among the filler's
    // sprite children.
    EXPECT_EQ(tvtest::childrenOf<engine::Sprite>(filler).size(), 3u + 10u) << "bodies and rays";
}

TEST_F(WaterFillerTest, EverythingUnderTheLevelFloatsAndTheFillerNeverKills)
{
    dzTrapCarrierWaterFiller* filler = bringFiller();
    ASSERT_NE(filler, nullptr);
    fill(filler);
    // The player, the drop and the pickups all sit at y 100, under the full level of 300.
    gbxPlayer* player = addPlayer(0, 300.0f, 100.0f);
    auto* drop = dzTrapPojectileWaterDrup::create(&world, true, 100.0f, Vec2(500.0f, 100.0f));
    entityWorld->trapsController.addTrapObject(drop, 44);
    entityWorld->trapsController.trackTrapObject(drop);
    struct Float {
        int32_t type;
        bool floats;
    };
    // Coins and barrels float while cards do not; the pickups are placed 40 apart, starting at x
    // 600.
    const Float pickups[] = { { kDzPickupCoin, true }, { kDzPickupBarrel, true }, { kDzPickupCard, false } };
    std::vector<tvtest::TestPickup*> made;
    for (const Float& p : pickups) {
        made.push_back(addPickup(p.type, 600.0f + 40.0f * static_cast<float>(made.size()), 100.0f));
    }
    step();
    step();
    EXPECT_TRUE(player->inWater);
    EXPECT_FALSE(player->removed) << "the filler never kills";
    EXPECT_EQ(player->lastDeathCause, 0);
    EXPECT_TRUE(drop->inWater);
    EXPECT_TRUE(drop->removed) << "water takes the drop";
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->inWater, pickups[i].floats) << pickups[i].type;
    }
}

TEST_F(WaterFillerTest, TheWaterDrainsWithTheFillerAndEveryEntityLeavesIt)
{
    dzTrapCarrierWaterFiller* filler = bringFiller();
    ASSERT_NE(filler, nullptr);
    fill(filler);
    tvtest::TestEntity* swimmer = entityAt(300.0f, 100.0f);
    // Entering the full water makes exactly one splash, which the listener later uses to check the
    // order of removal.
    filler->overlaps(swimmer);
    ASSERT_TRUE(swimmer->inWater);
    ASSERT_EQ(filler->splashes.size(), 1u);
    engine::Sprite* splash = filler->splashes.front();
    // Retained so the pointer stays valid after the filler drops the splash, which lets the
    // listener read its parent.
    splash->retain();

    void* drained = nullptr;
    std::vector<std::string> playedBeforeEvent;
    auto* listener
        = engine::EventListenerCustom::create("event_cart_waterfiller_removed", [&](engine::EventCustom* e) {
              drained = e->getUserData();
              // The played sounds are copied at the moment of the event, so later sounds cannot
              // hide that the drain sound was the last one.
              playedBeforeEvent = played;
              EXPECT_EQ(splash->getParent(), nullptr) << "the splashes go first";
          });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The address is kept only to compare with the event's user data, since the filler itself may
    // be gone by then.
    const void* address = filler;
    entityWorld->trapsController.dismissAll();
    // Twelve steps give the dismissal time to finish and the event time to fire.
    for (int i = 0; i < 12; ++i) {
        step();
    }
    // Emptying the current autorelease pool releases objects let go during the dismissal before
    // the final checks.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(drained, address);
    ASSERT_FALSE(playedBeforeEvent.empty());
    EXPECT_EQ(playedBeforeEvent.back(), "event:/Traps/waterfiller/drain");
    EXPECT_FALSE(swimmer->inWater);
    // Leaving the water restores the default damping of 0.98.
    EXPECT_FLOAT_EQ(swimmer->body->damping, 0.98f);
    // Removing the listener and releasing the splash undo this test's own registration and retain
    // before the world is torn down.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    splash->release();
}

} // namespace
