#include "game/traps/projectiles/dzTrapProjectile.h"

#include "game/traps/projectiles/dzWarningIndicator.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
    size_t listedIndicators() const
    {
        return static_cast<size_t>(std::count_if(entityWorld->extraEntities.begin(),
            entityWorld->extraEntities.end(),
            [](dzSpriteEntity* e) { return dynamic_cast<dzWarningIndicator*>(e) != nullptr; }));
    }
};

TEST_F(TrapProjectileTest, OneIndicatorFollowsTheProjectileAndGoesWithIt)
{
    TestProjectile* projectile = addProjectile(300.0f);
    projectile->showWarningIndicator();
    dzWarningIndicator* indicator = projectile->warningIndicator;
    projectile->showWarningIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(projectile->warningIndicator, indicator);
    EXPECT_EQ(listedIndicators(), 1u);
    EXPECT_EQ(indicator->getLocalZOrder(), 44);
    EXPECT_FALSE(indicator->isVisible());

    step();
    EXPECT_FLOAT_EQ(indicator->getPositionY(), 300.0f);

    projectile->setRemoved(true);
    step();
    EXPECT_EQ(projectile->getParent(), nullptr);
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
    const Case cases[] = { { kDzIndicatorLeft, 10.0f, -2.0f, true }, { kDzIndicatorRight, 950.0f, 2.0f, true },
        { kDzIndicatorHidden, 950.0f, 2.0f, false } };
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
    indicator->setSide(7);
    EXPECT_EQ(indicator->side, 7);
    EXPECT_TRUE(indicator->isVisible());
}

} // namespace
