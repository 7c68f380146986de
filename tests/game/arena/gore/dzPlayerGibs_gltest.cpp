/*
 * Tests spawnPlayerGibs, which creates six limb gibs for a death at a point, adds them to the
 * layer and the entity world, and pushes each with an impulse. The impulse cases rely on the
 * fixture's random source counting up from zero, so parity alternates limb by limb; the other
 * tests follow the gibs as the game's gravity pulls them off the arena, and check that nothing is
 * spawned without a world or an entity world.
 */
#include "game/arena/gore/dzPlayerGibs.h"

#include "tests/game/arena/gore/GoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using tvtest::GoreTest;

TEST_F(GoreTest, SixGibsFlyOffWithTheirImpulses)
{
    struct Case {
        int32_t cause;
        std::array<float, 6> y;
    };
    // Horizontal impulse sizes per limb index; they are the same for both causes, only the
    // vertical ones differ.
    const std::array<float, 6> x = { 600, 800, 600, 350, 500, 300 };
    const Case cases[] = {
        { 31, { 900, 900, 1300, 900, 1400, 1000 } },
        { 0, { 200, 200, 400, 300, -200, -200 } },
    };
    const engine::Vec2 death(480.0f, 300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        entityWorld->extraEntities.clear();
        // Restarted so each case's limbs see random values 0 to 5 in limb order.
        nextRandom = 0;
        spawnPlayerGibs(c.cause, kDzCharacterNajib, &world, entityWorld.get(), layer, death);

        ASSERT_EQ(entityWorld->extraEntities.size(), 6u);
        for (int32_t i = 0; i < 6; ++i) {
            auto* gib = dynamic_cast<dzLimb*>(entityWorld->extraEntities[static_cast<size_t>(i)]);
            ASSERT_NE(gib, nullptr);
            EXPECT_EQ(gib->limbIndex, i);
            EXPECT_EQ(gib->getParent(), layer);
            EXPECT_EQ(gib->entityWorld, entityWorld.get());
            EXPECT_TRUE(gib->body->position.equals(death + dzLimb::bodyOffsetOf(i)));
            // Even random values push right, odd ones left.
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            // With values counting from 0, limb 0 gets +600 and limb 1 gets -800.
            EXPECT_TRUE(gib->body->force.equals(engine::Vec2(sign * x[static_cast<size_t>(i)], c.y[i])));
        }
    }
}

TEST_F(GoreTest, AfterAFallTheGibsRiseFromBelowTheEdgeAndFallOutAgain)
{
    // Death at y = -5, just below the arena's bottom edge, after falling out.
    spawnPlayerGibs(31, kDzCharacterWilly, &world, entityWorld.get(), layer, engine::Vec2(480.0f, -5.0f));
    std::vector<dzSpriteEntity*> gibs = entityWorld->extraEntities;
    ASSERT_EQ(gibs.size(), 6u);
    std::array<float, 6> peak {};
    peak.fill(-1000.0f);
    for (int step = 0; step < 30; ++step) {
        fixedStep();
        // No gib is removed while it is still rising over the first 30 steps.
        ASSERT_EQ(entityWorld->extraEntities.size(), 6u) << "step " << step;
        for (size_t i = 0; i < gibs.size(); ++i) {
            peak[i] = std::max(peak[i], gibs[i]->getPositionY());
        }
    }
    // The left leg rises highest, and even the head climbs above the bottom edge before all six
    // fall out.
    EXPECT_EQ(std::max_element(peak.begin(), peak.end()) - peak.begin(), dzLimb::kLegLeft);
    EXPECT_GT(peak[dzLimb::kHead], 0.0f);

    fixedSteps(200);
    EXPECT_TRUE(entityWorld->extraEntities.empty());
}

TEST_F(GoreTest, NoGibsWithoutAnEntityWorld)
{
    spawnPlayerGibs(0, kDzCharacterWilly, &world, nullptr, layer, engine::Vec2(480.0f, 300.0f));
    spawnPlayerGibs(0, kDzCharacterWilly, nullptr, entityWorld.get(), layer, engine::Vec2(480.0f, 300.0f));
    EXPECT_TRUE(entityWorld->extraEntities.empty());
}

} // namespace
