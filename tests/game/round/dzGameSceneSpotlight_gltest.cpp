#include "game/round/dzGameScene.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzLightBeam.h"
#include "game/modes/dzGmSpotlightManager.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/ChallengeRoundSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The commonest colour of those the filter takes; alpha 0 when none.
template <typename Filter> tvtest::Rgba commonest(const std::vector<tvtest::Rgba>& pixels, Filter take)
{
    std::map<tvtest::Rgba, int> counts;
    for (const tvtest::Rgba& p : pixels) {
        counts[p] += take(p) ? 1 : 0;
    }
    const auto best = std::max_element(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return best != counts.end() && best->second > 0 ? best->first : tvtest::Rgba {};
}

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

// The beam lies over the meter exactly while it fills: the meter's red still
// reads 3:1 against its cream dial there.
TEST_F(SpotlightChallengeRoundTest, TheMeterReadsUnderTheBeamWhileItFills)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 600 && challenge->fill < 0.4f * challenge->fillDuration; ++i) {
        ASSERT_FALSE(followTheLightUntil(scene, kDzSceneStateChallengeWon, 1));
    }
    ASSERT_GE(challenge->fill, 0.4f * challenge->fillDuration) << "the light was not found";
    ASSERT_FLOAT_EQ(challenge->timer->getScale(), 2.5f) << "the player stands in the light";
    frame();
    EXPECT_TRUE(tvtest::saveScreenshot("spotlight_meter_under_beam.png", 960, 640));
    const engine::Sprite* dial = challenge->timer->background;
    ASSERT_NE(dial, nullptr);
    const std::vector<tvtest::Rgba> pixels = pixelsIn(arenaWindowBox(dial));
    const tvtest::Rgba red
        = commonest(pixels, [](const tvtest::Rgba& p) { return p[0] > p[1] + 50 && p[0] > p[2] + 50; });
    const tvtest::Rgba cream = commonest(pixels, [](const tvtest::Rgba& p) {
        return std::min({ p[0], p[1], p[2] }) > 150 && p[0] >= p[2] && p[0] - p[2] < 60;
    });
    ASSERT_NE(red[3], 0) << "no red fill";
    ASSERT_NE(cream[3], 0) << "no cream dial";
    const double ratio = tvtest::contrastRatio(cream, red);
    EXPECT_GE(ratio, 3.0) << "red " << int(red[0]) << "," << int(red[1]) << "," << int(red[2]) << " on cream "
                          << int(cream[0]) << "," << int(cream[1]) << "," << int(cream[2]);
}

} // namespace
