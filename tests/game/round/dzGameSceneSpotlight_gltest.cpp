#include "game/round/dzGameScene.h"

#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzLightBeam.h"
#include "game/modes/dzGmSpotlightManager.h"
#include "tests/game/round/ChallengeRoundSupport.h"

#include <gtest/gtest.h>

namespace {

// The second challenge of the first arena (three spotlights) from the shipped
// challenge table, played by the game's spotlight manager.
class SpotlightChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startChallenge()
    {
        return startChallengeFor(0, 2, challenge);
    }

    // Frames in which, whenever a beam shines, the player is put on the
    // floor the light reaches nearest the beam's centre; true once the state
    // is reached.
    bool followTheLightUntil(dzGameScene* scene, int32_t state, int frameLimit)
    {
        for (int i = 0; i < frameLimit; ++i) {
            if (const dzLightBeam* beam = challenge->beam) {
                runner->placePlayer(0, litFloor(scene, beam));
            }
            runner->runFrames(1);
            if (scene->getState() == state) {
                return true;
            }
        }
        return false;
    }

    // A point on the first floor under the light, as near the beam's centre as
    // there is one; high above the platforms when none is.
    static engine::Vec2 litFloor(dzGameScene* scene, const dzLightBeam* beam)
    {
        const float centre = beam->getPositionX();
        for (int offset = 0; offset < static_cast<int>(beam->width / 2.0f) - 4; ++offset) {
            for (const float x :
                { centre + static_cast<float>(offset), centre - static_cast<float>(offset) }) {
                const float floor
                    = scene->world.raycast(engine::Vec2(x, 640.0f), engine::Vec2(x, 0.0f), 30.0f).y;
                if (floor > 0.0f) {
                    return engine::Vec2(x, floor + 18.0f);
                }
            }
        }
        return engine::Vec2(centre, 600.0f);
    }

    dzGmSpotlightManager* challenge = nullptr;
};

TEST_F(SpotlightChallengeRoundTest, StandingInTheLightWinsTheChallengeAndTheSaveFileKeepsIt)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(challenge->objectiveCounter, nullptr);
    EXPECT_EQ(challenge->objectiveCounter->text, "0/3");
    ASSERT_TRUE(followTheLightUntil(scene, kDzSceneStateChallengeWon, 60 * 40));
    EXPECT_EQ(challenge->objectiveCounter->text, "3/3");
    EXPECT_TRUE(played("event:/Campaign/SpotLight/SpotLight"));
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));
    runner->runFrames(30);
    EXPECT_TRUE(savedProgress()["challenge_completed_2"].asBool());
}

TEST_F(SpotlightChallengeRoundTest, AFallLosesTheChallengeAndHidesTheMeter)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(followTheLightUntil(scene, kDzSceneStateChallengeWon, 120));
    EXPECT_GT(challenge->fill, 0.0f) << "the light was found";
    runner->placePlayer(0, engine::Vec2(480.0f, -60.0f));
    ASSERT_TRUE(runner->runUntil([&] { return scene->getState() == kDzSceneStateChallengeFailed; }, 120));
    // The death ends the challenge in its step; the next step's update hides the meter.
    runner->runFrames(1);
    EXPECT_FALSE(challenge->timer->isVisible());
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_2"));
}

} // namespace
