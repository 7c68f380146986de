#include "game/arena/audience/dzSpectator.h"

#include "tests/game/arena/audience/AudienceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tvtest::AudienceTest;

TEST_F(AudienceTest, ASpectatorFadesInIdlesAndCheers)
{
    // Random values 0 (puppet a), 1 (idle b), 2 (fade 0.1 s).
    dzSpectator* spectator = dzSpectator::create();
    ASSERT_NE(spectator, nullptr);
    _scene->addChild(spectator);
    EXPECT_EQ(spectator->puppet, "a");
    EXPECT_TRUE(spectator->fadingIn);
    EXPECT_EQ(spectator->getOpacity(), 0);
    EXPECT_EQ(animations, (std::vector<std::string> { "TVL_puppet_a_idle_b" }));

    spectator->cheer();
    EXPECT_EQ(animations.size(), 1u);

    advance(0.2f);
    EXPECT_FALSE(spectator->fadingIn);
    EXPECT_EQ(spectator->getOpacity(), 255);

    // Four idle passes, then a new pick.
    advance(4 * kPassSeconds + 0.1f - 0.2f);
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[1].rfind("TVL_puppet_a_idle_", 0), 0u);

    // A cheer cuts the idle short and plays once before idling again.
    spectator->cheer();
    ASSERT_EQ(animations.size(), 3u);
    EXPECT_EQ(animations[2].rfind("TVL_puppet_a_cheer_", 0), 0u);
    advance(kPassSeconds + 0.1f);
    ASSERT_EQ(animations.size(), 4u);
    EXPECT_EQ(animations[3].rfind("TVL_puppet_a_idle_", 0), 0u);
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
