/*
 * Tests dzAudience over the recording arena services of AudienceTest. start() plays the idle loop
 * and listens for round, death and idle events, and stop() undoes both; repeated calls to either
 * add nothing. setFill clamps the value to 0..1, passes it to every strip, including strips added
 * later, and to the loop's nrOfSpectators parameter. Outside the campaign (game mode 1), each new
 * round raises the fill by 1/20 with a cheer whose depth follows the fill. Reactions make only the
 * spectators that have finished fading in cheer, and only while the audience is started.
 */
#include "game/arena/audience/dzAudience.h"

#include "game/arena/player/gbxPlayer.h"
#include "tests/game/arena/audience/AudienceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tvtest::AudienceTest;

const QuadraticBezier kLine(engine::Vec2(0, 0), engine::Vec2(50, 0), engine::Vec2(100, 0));

TEST_F(AudienceTest, StartsAndStopsOnce)
{
    // Stopping an audience that never started makes no loop calls.
    audience->stop();
    EXPECT_TRUE(loopCalls.empty());

    audience->start();
    // The second start adds no loop call.
    audience->start();
    EXPECT_EQ(loopCalls,
        (std::vector<std::string> {
            "play event:/Audience/AudienceIdle", "set event:/Audience/AudienceIdle nrOfSpectators" }));
    dispatch("event_new_round");
    EXPECT_EQ(audience->roundCount, 1);
    ASSERT_EQ(sounds.size(), 1u);

    audience->stop();
    audience->stop();
    EXPECT_EQ(loopCalls.back(), "stop event:/Audience/AudienceIdle");
    // Four loop calls, with the stop last, so the second stop adds nothing.
    EXPECT_EQ(loopCalls.size(), 4u);
    EXPECT_EQ(audience->diedListener, nullptr);
    // After stop, no listener is left: neither event changes the round count or plays a sound.
    dispatch("event_new_round");
    dispatch("event_player_idle");
    EXPECT_EQ(audience->roundCount, 1);
    EXPECT_EQ(sounds.size(), 1u);

    // A new start counts rounds afresh.
    audience->start();
    dispatch("event_new_round");
    EXPECT_EQ(audience->roundCount, 1);
}

TEST_F(AudienceTest, FillIsClampedAndReachesRowsAndLoop)
{
    struct Case {
        float value;
        float fill;
        int32_t placed;
    };
    // 0.25 of 8 seats 2; 1.5 clamps to 1 and seats all 8; -0.5 and NaN clamp to 0, and the loop
    // parameter always gets the clamped value.
    const Case cases[] = {
        { 0.25f, 0.25f, 2 },
        { 1.5f, 1.0f, 8 },
        { -0.5f, 0.0f, 8 },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 8 },
    };
    dzAudienceStrip* strip = dzAudienceStrip::create(kLine, 8);
    audience->addStrip(strip);
    EXPECT_EQ(strip->getParent(), audience);
    audience->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        audience->setFill(c.value);
        EXPECT_FLOAT_EQ(audience->fill, c.fill);
        // A lower fill takes nobody away.
        EXPECT_EQ(strip->placed, c.placed);
        EXPECT_EQ(strip->spectators.size(), static_cast<size_t>(c.placed));
        EXPECT_FLOAT_EQ(loopValues.back(), c.fill);
    }
    // A row added later catches up with the fill.
    audience->setFill(0.5f);
    dzAudienceStrip* late = dzAudienceStrip::create(kLine, 4);
    audience->addStrip(late);
    // A 4-place row added at fill 0.5 is seated with 2 at once.
    EXPECT_EQ(late->placed, 2);
}

TEST_F(AudienceTest, NewRoundsFillTheStandsOutsideTheCampaign)
{
    audience->start();
    // The first 20 rounds each add 1/20, e.g. round 5 gives fill 0.25 at depth -10 x 0.75 = -7.5;
    // the 21st, already full, plays cheer_insane without parameters.
    for (int round = 1; round <= 21; ++round) {
        dispatch("event_new_round");
    }
    ASSERT_EQ(sounds.size(), 21u);
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        const auto& sound = sounds[static_cast<size_t>(round - 1)];
        const float fill = static_cast<float>(round) / 20.0f;
        EXPECT_EQ(sound.path, "event:/Audience/cheer_high");
        ASSERT_EQ(sound.parameters.size(), 1u);
        EXPECT_EQ(sound.parameters[0].name, "nrOfSpectators");
        EXPECT_FLOAT_EQ(sound.parameters[0].value, fill);
        EXPECT_NEAR(sound.depth, -10.0f * (1.0f - fill), 1e-5f);
    }
    EXPECT_EQ(sounds[20].path, "event:/Audience/cheer_insane");
    EXPECT_TRUE(sounds[20].parameters.empty());
    EXPECT_FLOAT_EQ(audience->fill, 1.0f);
}

TEST_F(AudienceTest, TheCampaignKeepsItsFillOnANewRound)
{
    // In game mode 1 a new round is not counted, keeps the fill at 0.3 and plays nothing.
    gameMode = 1;
    audience->setFill(0.3f);
    audience->start();
    dispatch("event_new_round");
    EXPECT_EQ(audience->roundCount, 0);
    EXPECT_FLOAT_EQ(audience->fill, 0.3f);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AudienceTest, DeathsAndIdlePlayersGetTheirReactions)
{
    struct Case {
        int32_t cause;
        const char* sound;
    };
    // Falling out gives DeathByFall, and cause 0 and drowning give DeathByObject, each at depth -5
    // with the fill 0.5 as its parameter.
    const Case cases[] = {
        { gbxPlayer::kCauseFellOut, "event:/Audience/DeathByFall" },
        { 0, "event:/Audience/DeathByObject" },
        { gbxPlayer::kCauseDrowned, "event:/Audience/DeathByObject" },
    };
    gbxPlayer* player = gbxPlayer::create(&world, 0, engine::Vec2(480, 300));
    ASSERT_NE(player, nullptr);
    audience->setFill(0.5f);
    audience->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        sounds.clear();
        player->lastDeathCause = c.cause;
        dispatch("event_player_died", player);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].path, c.sound);
        EXPECT_FLOAT_EQ(sounds[0].parameters.at(0).value, 0.5f);
        EXPECT_FLOAT_EQ(sounds[0].depth, -5.0f);
    }
    sounds.clear();
    // An idle player plays no sound.
    dispatch("event_player_idle");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AudienceTest, OnlySpectatorsThatHaveFadedInCheer)
{
    dzAudienceStrip* strip = dzAudienceStrip::create(kLine, 4);
    audience->addStrip(strip);
    audience->setFill(1.0f);
    audience->start();
    ASSERT_EQ(strip->spectators.size(), 4u);

    // Right after start no spectator has faded in, so an idle reaction starts no cheer and no
    // sound.
    audience->react(kDzAudienceIdlePlayer);
    EXPECT_EQ(playing("_cheer_"), 0);
    EXPECT_TRUE(sounds.empty());

    // Every fade-in lasts less than 2 s.
    advance(2.0f);
    audience->react(kDzAudienceCheer2);
    EXPECT_EQ(playing("_cheer_"), 4);
    EXPECT_EQ(sounds.size(), 1u);

    // Reactions of an inactive audience do nothing.
    audience->stop();
    // After stop a reaction starts nothing new; the 4 earlier cheers are still playing.
    audience->react(kDzAudienceCheer2);
    EXPECT_EQ(playing("_cheer_"), 4);
}

} // namespace
