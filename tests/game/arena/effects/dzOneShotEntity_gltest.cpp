/*
 * Tests that a dzOneShotEntity removes itself only after both its animation and its scaling have
 * finished. Each case replaces the playAnimation service with a lambda that records the name and
 * runs a DelayTime of the case's length under the given tag. The lambda returns false when nothing
 * plays. The fixture's helper steps the scheduler and the entity world together until the entity
 * is flagged removed.
 */
#include "game/arena/effects/dzOneShotEntity.h"

#include "engine/scenegraph/actions/ActionInterval.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class OneShotEntityTest : public tvtest::ArenaTest {
protected:
    // Steps the actions and the entity world together for the time.
    int stepsUntilRemoved(dzOneShotEntity* entity)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        int steps = 0;
        // The 120-step cap makes an entity that is never removed fail the step bounds instead of
        // looping forever.
        while (!entity->removed && steps < 120) {
            scheduler->update(tvtest::kArenaStep);
            step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(OneShotEntityTest, LastsAsLongAsItsAnimationOrItsScaling)
{
    struct Case {
        const char* name;
        float animationSeconds;
        float scaleTime;
        int minSteps;
        int maxSteps;
    };
    // Without an animation, removal comes in the first step. A 0.5 s animation takes 30 to 32
    // steps. A 0.2 s scaling outlasts a 0.1 s animation and takes 12 to 14 steps, so the longer of
    // the two sets the lifetime.
    const Case cases[] = {
        { "no animation plays", 0.0f, 0.0f, 1, 1 },
        { "the animation", 0.5f, 0.0f, 30, 32 },
        { "the scaling outlasts the animation", 0.1f, 0.2f, 12, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string playedName;
        dzArenaServices::get().playAnimation
            = [&](engine::Sprite* sprite, const std::string& name, bool forever, int tag, bool, float) {
                  playedName = name;
                  EXPECT_FALSE(forever);
                  if (c.animationSeconds > 0.0f) {
                      engine::Action* animation = engine::DelayTime::create(c.animationSeconds);
                      animation->setTag(tag);
                      sprite->runAction(animation);
                  }
                  return c.animationSeconds > 0.0f;
              };
        // The frame name does not resolve; 3.0 is the scale the entity grows to.
        dzOneShotEntity* burst = dzOneShotEntity::create(
            "TVL_missing_frame.png", "TVL_burst", Vec2(100, 200), c.scaleTime, 3.0f);
        entityWorld->addEntity(burst, 43);
        // The extra reference keeps the entity alive after the entity world drops it, so the
        // checks that follow stay valid until release.
        burst->retain();
        EXPECT_EQ(playedName, "TVL_burst");
        EXPECT_TRUE(burst->getPosition().equals(Vec2(100, 200)));
        EXPECT_EQ(burst->body, nullptr);
        const int steps = stepsUntilRemoved(burst);
        EXPECT_GE(steps, c.minSteps);
        EXPECT_LE(steps, c.maxSteps);
        if (c.scaleTime > 0.0f) {
            // Scaling reaches its full target before removal.
            EXPECT_FLOAT_EQ(burst->getScale(), 3.0f);
        }
        EXPECT_EQ(burst->getParent(), nullptr) << "the entity world takes it away";
        burst->release();
    }
}

} // namespace
