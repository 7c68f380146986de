/*
 * Checks what all trap projectiles share, the warning indicator that follows a projectile, and the
 * water-cannon drop. A bare projectile subclass is registered with the traps controller so the
 * indicator's placement, following and cleanup can be watched through the entity world's extra
 * entities. The drop test puts two drops on one player to check that the push is applied once per
 * step while each drop still splashes.
 */
#include "game/traps/projectiles/dzTrapProjectile.h"

#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"
#include "game/traps/projectiles/dzWarningIndicator.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The smallest concrete projectile: a sprite built from a frame name that does not exist and no
// physics world.
class TestProjectile : public dzTrapProjectile {
public:
    static TestProjectile* create()
    {
        auto* projectile = new TestProjectile();
        projectile->initWithFrameName("test_missing_frame.png", nullptr);
        projectile->autorelease();
        return projectile;
    }
};

class TrapProjectileTest : public tvtest::ArenaTest {
protected:
    TestProjectile* addProjectile(float y)
    {
        TestProjectile* projectile = TestProjectile::create();
        entityWorld->trapsController.addTrapObject(projectile, 44);
        entityWorld->trapsController.trackTrapObject(projectile);
        projectile->setPosition(100.0f, y);
        return projectile;
    }
    // Counts only warning indicators among the entity world's extra entities.
    size_t listedIndicators() const
    {
        return static_cast<size_t>(
            std::count_if(entityWorld->extraEntities.begin(), entityWorld->extraEntities.end(),
                [](dzSpriteEntity* e) { return dynamic_cast<dzWarningIndicator*>(e) != nullptr; }));
    }
};

TEST_F(TrapProjectileTest, OneIndicatorFollowsTheProjectileAndGoesWithIt)
{
    TestProjectile* projectile = addProjectile(300.0f);
    projectile->showWarningIndicator();
    dzWarningIndicator* indicator = projectile->warningIndicator;
    // Calling it a second time reuses the indicator already there instead of adding another.
    projectile->showWarningIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(projectile->warningIndicator, indicator);
    EXPECT_EQ(listedIndicators(), 1u);
    // The indicator takes the projectile's z order, 44, and stays hidden until a side is chosen.
    EXPECT_EQ(indicator->getLocalZOrder(), 44);
    EXPECT_FALSE(indicator->isVisible());

    step();
    // After one step the indicator has followed the projectile to y 300.
    EXPECT_FLOAT_EQ(indicator->getPositionY(), 300.0f);

    projectile->setRemoved(true);
    step();
    EXPECT_EQ(projectile->getParent(), nullptr);
    // Removing the projectile marks the indicator removed and clears its tracked node in the same
    // step, but it stays listed until the next step.
    EXPECT_TRUE(indicator->removed);
    EXPECT_EQ(indicator->trackedNode, nullptr);
    step();
    EXPECT_EQ(listedIndicators(), 0u);
}

TEST_F(TrapProjectileTest, IndicatorSidesPlaceAndMirrorTheMarker)
{
    dzWarningIndicator* indicator = dzWarningIndicator::create();
    ASSERT_NE(indicator, nullptr);
    struct Case {
        int32_t side;
        float x;
        float scaleX;
        bool visible;
    };
    // The left side sits at x 10 with scale -2 and the right side at x 950 with scale 2. Hidden
    // leaves the last place and scale as they were and only hides the marker.
    const Case cases[] = { { kDzIndicatorLeft, 10.0f, -2.0f, true },
        { kDzIndicatorRight, 950.0f, 2.0f, true }, { kDzIndicatorHidden, 950.0f, 2.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        indicator->setSide(c.side);
        EXPECT_EQ(indicator->side, c.side);
        EXPECT_FLOAT_EQ(indicator->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(indicator->getScaleX(), c.scaleX);
        EXPECT_EQ(indicator->isVisible(), c.visible);
    }
    // The same side again changes nothing, even a visibility set by hand.
    indicator->setVisible(true);
    indicator->setSide(kDzIndicatorHidden);
    EXPECT_TRUE(indicator->isVisible());
    // An unknown side is stored as is, with no change to placement or visibility.
    indicator->setSide(7);
    EXPECT_EQ(indicator->side, 7);
    EXPECT_TRUE(indicator->isVisible());
}

TEST_F(TrapProjectileTest, WaterDropsPushOncePerStepAndSplashOnEveryContact)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    std::vector<dzTrapPojectileWaterDrup*> drops;
    for (int i = 0; i < 2; ++i) {
        dzTrapPojectileWaterDrup* drop
            = dzTrapPojectileWaterDrup::create(&world, true, 100.0f, engine::Vec2(300, 300));
        ASSERT_NE(drop, nullptr);
        entityWorld->trapsController.addTrapObject(drop, 44);
        entityWorld->trapsController.trackTrapObject(drop);
        drop->body->velocity = engine::Vec2(0, -900);
        drops.push_back(drop);
    }
    EXPECT_EQ(drops[0]->getTag(), kDzTrapTypeWaterCannon);
    EXPECT_TRUE(drops[0]->active);
    ASSERT_NE(drops[0]->splashSprite, nullptr);
    step();
    // Two drops touch the player, yet the force is -100, a single push for the step.
    EXPECT_FLOAT_EQ(player->body->force.y, -100.0f);
    for (dzTrapPojectileWaterDrup* drop : drops) {
        EXPECT_TRUE(drop->splashing);
        // The -900 set above is capped at -700.
        EXPECT_FLOAT_EQ(drop->body->velocity.y, -700.0f) << "falls no faster than 700";
        EXPECT_FLOAT_EQ(drop->getScaleX(), 2.0f);
    }
    EXPECT_EQ(drops[0]->splashSprite->getOpacity(), 255);
    // With no player to touch the splash only fades.
    players.clear();
    step();
    EXPECT_EQ(drops[0]->splashSprite->getOpacity(), 254) << "one step of opacity per update";

    engine::Node* splash = drops[1]->splashSprite;
    // Landing in water removes the drop and takes its splash out of the scene in the same step.
    drops[1]->setInWater(true);
    step();
    EXPECT_TRUE(drops[1]->removed);
    EXPECT_EQ(splash->getParent(), nullptr);
}

} // namespace
