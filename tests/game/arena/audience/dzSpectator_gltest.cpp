#include "game/arena/audience/dzSpectator.h"

#include "tests/game/arena/audience/AudienceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tvtest::AudienceTest;

TEST_F(AudienceTest, ASpectatorFadesInIdlesAndCheers)
{
    // Random values 0 (puppet a), 1 (idle b), 2 (fade 0.1 s). The four
    // animations are asked for once, at the start.
    dzSpectator* spectator = dzSpectator::create();
    ASSERT_NE(spectator, nullptr);
    _scene->addChild(spectator);
    EXPECT_EQ(spectator->puppet, "a");
    EXPECT_TRUE(spectator->fadingIn);
    EXPECT_EQ(spectator->getOpacity(), 0);
    EXPECT_EQ(animations, (std::vector<std::string> { "TVL_puppet_a_idle_a", "TVL_puppet_a_idle_b",
                              "TVL_puppet_a_cheer_a", "TVL_puppet_a_cheer_b" }));
    EXPECT_EQ(spectator->playing, dzSpectator::kIdleB);

    spectator->cheer();
    EXPECT_EQ(spectator->playing, dzSpectator::kIdleB);
    EXPECT_EQ(nextRandom, 3);

    advance(0.2f);
    EXPECT_FALSE(spectator->fadingIn);
    EXPECT_EQ(spectator->getOpacity(), 255);

    // Four idle passes, then a new pick (3: idle b again, from the other copy).
    advance(4 * kPassSeconds + 0.1f - 0.2f);
    EXPECT_EQ(nextRandom, 4);
    EXPECT_EQ(spectator->playing, dzSpectator::kIdleB);
    EXPECT_EQ(spectator->getNumberOfRunningActions(), 1);

    // A cheer (4: variant a) cuts the idle short and plays once before idling again (5: b).
    spectator->cheer();
    EXPECT_EQ(spectator->playing, dzSpectator::kCheerA);
    advance(kPassSeconds + 0.1f);
    EXPECT_EQ(nextRandom, 6);
    EXPECT_EQ(spectator->playing, dzSpectator::kIdleB);
    // The replayed idle still runs its four passes before the next pick.
    advance(4 * kPassSeconds - 0.2f);
    EXPECT_EQ(nextRandom, 6);
    advance(0.3f);
    EXPECT_EQ(nextRandom, 7);
    EXPECT_EQ(animations.size(), 4u);
}

TEST_F(AudienceTest, ASpectatorWithoutAnimationsStandsStill)
{
    dzArenaServices::get().animationAction
        = [](const std::string&) -> engine::FiniteTimeAction* { return nullptr; };
    dzSpectator* spectator = dzSpectator::create();
    ASSERT_NE(spectator, nullptr);
    _scene->addChild(spectator);
    advance(2.0f);
    spectator->cheer();
    EXPECT_FALSE(spectator->fadingIn);
    EXPECT_EQ(spectator->getNumberOfRunningActions(), 0);
}

} // namespace
