/*
 * Tests the spotlight challenge manager through setup, start, filling and draining its meter,
 * completing spotlights and winning. The fixture sets the manager's lit flag before each update,
 * so a test picks lit or unlit steps without putting a player under a beam. Fill counts seconds of
 * light toward the current spotlight's fill duration. A spotlight completes only when the fill
 * goes past that duration; this removes the beam and pauses before the next beam, and after the
 * last spotlight the mode finishes. Tests read the manager's fields directly to check fill, round
 * index, drain rate and counter text.
 */
#include "game/modes/dzGmSpotlightManager.h"

#include "engine/scenegraph/ProgressTimer.h"
#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzLightBeam.h"
#include "tests/game/modes/ChallengeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr float kStep = tvtest::kArenaStep;
constexpr const char* kSpotlightSound = "sound:event:/Campaign/SpotLight/SpotLight";

// Only width, fill and unfill durations vary; the movement settings stay at 60, 3.0 and 120, which
// the start test expects to find on the beam.
std::string spotlight(float width, float fill, float unFill)
{
    return R"({"width": )" + std::to_string(width)
        + R"(, "moveSpeed": 60, "moveInterval": 3.0, "minMoveDistance": 120, "fillDuration": )"
        + std::to_string(fill) + R"(, "unFillDuration": )" + std::to_string(unFill) + "}";
}

// The spawn position and audience fill set here are what the setup test expects on player one and
// on the background (44 is read as 0.44).
std::string configWith(const std::string& spotlights)
{
    return R"({"director_idx": 309, "player_spawn_position": [496, 248], "audience_fill": 44, "spotlights": [)"
        + spotlights + "]}";
}

// Three spotlights of widths 240, 220 and 200 that fill in 3, 4 and 5 s.
const std::string kThreeSpotlights
    = configWith(spotlight(240, 3, 6) + "," + spotlight(220, 4, 8) + "," + spotlight(200, 5, 10));

// The spotlight challenge in the test round.
class SpotlightChallengeTest : public tvtest::ChallengeTest<dzGmSpotlightManager, 2> {
protected:
    // One update of the manager, lit or not.
    void update(bool lit, float dt = kStep)
    {
        // The flag must be set on every call, since tests alternate lit and unlit steps.
        manager->litThisStep = lit;
        manager->update(dt);
    }

    // Reads as a percentage of the current fill duration: one second of light against a 3 s fill
    // shows about 33.3.
    float dial() const { return manager->timer->fill->getPercentage(); }

    std::vector<dzPickup*> beams() const { return pickupsOfType(kDzPickupLightBeam); }
};

TEST_F(SpotlightChallengeTest, SetUpReadsTheSpotlightsAndCountsThem)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    ASSERT_EQ(manager->spotlights.size(), 3u);
    const dzSpotlightRound& second = manager->spotlights[1];
    EXPECT_EQ(second.width, 220.0f);
    EXPECT_EQ(second.moveSpeed, 60.0f);
    EXPECT_EQ(second.moveInterval, 3.0f);
    EXPECT_EQ(second.minMoveDistance, 120.0f);
    EXPECT_EQ(second.fillDuration, 4.0f);
    EXPECT_EQ(second.unFillDuration, 8.0f);
    ASSERT_NE(manager->objectiveCounter, nullptr);
    EXPECT_EQ(manager->objectiveCounter->text, "0/3");
    EXPECT_TRUE(manager->objectiveCounter->getPosition().equals(Vec2(135, 594)));
    EXPECT_EQ(manager->objectiveCounter->getParent(), roundScene);
    EXPECT_TRUE(player->getPosition().equals(Vec2(496, 248)));
    EXPECT_FLOAT_EQ(roundScene->background->fills.back(), 0.44f);
    EXPECT_EQ(manager->getConversationKey(), "convo_campaign_2");
}

TEST_F(SpotlightChallengeTest, AConfigurationWithoutASpotlightIsRefused)
{
    struct Case {
        const char* file;
        const char* text;
    };
    // No config text, no spotlights key and an empty list must each fail setup and log the file's
    // name.
    const Case cases[] = {
        { "missing.dat", "" },
        { "no_list.dat", R"({"director_idx": 309})" },
        { "empty_list.dat", R"({"director_idx": 309, "spotlights": []})" },
    };
    for (const Case& c : cases) {
        tvtest::LogCapture log;
        EXPECT_FALSE(setUpManager(c.text, c.file)) << c.file;
        EXPECT_NE(log.text().find(c.file), std::string::npos) << log.text();
    }
}

TEST_F(SpotlightChallengeTest, StartHangsTheMeterAbovePlayerOneAndPutsUpTheFirstBeam)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    manager->start();
    dzTimer* timer = manager->timer;
    ASSERT_NE(timer, nullptr);
    // Meter and beam go on the entity world's layer, not the round scene, and the beam sits one z
    // above the meter.
    EXPECT_EQ(timer->getParent(), entityWorld->layer);
    EXPECT_EQ(timer->getLocalZOrder(), 65);
    EXPECT_EQ(timer->duration, 10.0f);
    EXPECT_EQ(timer->mode, 0);
    EXPECT_EQ(timer->running, 0) << "the manager sets the dial itself";
    // The offset of 60 above player one still holds after the player moves and a frame runs.
    EXPECT_TRUE(timer->getPosition().equals(player->getPosition() + Vec2(0, 60)));
    player->setPosition(200, 100);
    frame();
    EXPECT_TRUE(timer->getPosition().equals(Vec2(200, 160))) << "it follows player one";

    ASSERT_EQ(beams().size(), 1u);
    auto* beam = static_cast<dzLightBeam*>(beams().front());
    EXPECT_EQ(beam, manager->beam);
    EXPECT_EQ(beam->delegate, manager);
    EXPECT_EQ(beam->getParent(), entityWorld->layer);
    EXPECT_EQ(beam->getLocalZOrder(), 66);
    EXPECT_EQ(beam->width, 120.0f) << "half the configured width";
    EXPECT_EQ(beam->moveSpeed, 60.0f);
    EXPECT_EQ(beam->moveInterval, 3.0f);
    EXPECT_EQ(beam->minMoveDistance, 120.0f);
    EXPECT_EQ(beam->getPositionX(), 480.0f);
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { kSpotlightSound });
    EXPECT_TRUE(rails.isStarted()) << "the first spotlight starts the traps";
    EXPECT_TRUE(logged("event:event_new_round").empty());
}

TEST_F(SpotlightChallengeTest, TheMeterFillsInTheLightAndDrainsOutOfIt)
{
    struct Case {
        float unFill;
        // The fill after one second of light and half a second without.
        float drained;
    };
    const Case cases[] = {
        { 6.0f, 0.75f },
        // A full meter empties in no time: at once, never stuck on NaN.
        { 0.0f, 0.0f },
        { -2.0f, 0.0f },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setUpManager(configWith(spotlight(240, 3, c.unFill))));
        manager->start();
        // 60 lit steps make one second of light, so fill is 1.0 of the 3 s needed and the dial
        // shows 100/3 percent. The meter is scaled 2.5 while lit and 2.0 while not.
        for (int i = 0; i < 60; ++i) {
            update(true);
        }
        EXPECT_NEAR(manager->fill, 1.0f, 1e-4f) << c.unFill;
        EXPECT_EQ(manager->timer->getScale(), 2.5f);
        EXPECT_NEAR(dial(), 100.0f / 3.0f, 0.01f);
        // Unlit, the fill drains at fillDuration/unFillDuration per second: 3/6 = 0.5, so half a
        // second leaves 1.0 - 0.25 = 0.75. A zero or negative unfill empties it at once.
        for (int i = 0; i < 30; ++i) {
            update(false);
        }
        EXPECT_NEAR(manager->fill, c.drained, 1e-4f) << c.unFill;
        EXPECT_EQ(manager->timer->getScale(), 2.0f);
        for (int i = 0; i < 240; ++i) {
            update(false);
        }
        EXPECT_EQ(manager->fill, 0.0f) << "never below 0, " << c.unFill;
        // Back in the light the meter goes on from there and fills.
        for (int i = 0; i < 30; ++i) {
            update(true);
        }
        EXPECT_NEAR(manager->fill, 0.5f, 1e-4f) << c.unFill;
        // 0.5 + 2.6 = 3.1 is past the 3 s fill, so the first spotlight completes and the round
        // index becomes 1.
        update(true, 2.6f);
        EXPECT_EQ(manager->roundIndex, 1u) << c.unFill;
    }
}

TEST_F(SpotlightChallengeTest, AnEqualFillDoesNotCompleteTheSpotlight)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    manager->start();
    // Reaching exactly the fill duration does not complete the spotlight; the next default step
    // pushes the fill past it.
    update(true, 3.0f);
    EXPECT_EQ(manager->fill, 3.0f);
    EXPECT_EQ(manager->roundIndex, 0u);
    EXPECT_EQ(manager->objectiveCounter->text, "0/3");
    update(true);
    EXPECT_EQ(manager->roundIndex, 1u);
    EXPECT_EQ(manager->objectiveCounter->text, "1/3");
}

TEST_F(SpotlightChallengeTest, ACompleteSpotlightPausesTwoSecondsBeforeTheNext)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    manager->start();
    step();
    dzPickup* first = beams().front();
    log.clear();
    // 3.5 s overshoots the 3 s fill, so this one update completes the spotlight: the beam is
    // removed, the dial drops to 0 and both events are logged in this order.
    update(true, 3.5f);
    EXPECT_EQ(manager->objectiveCounter->text, "1/3");
    EXPECT_TRUE(first->removed);
    EXPECT_TRUE(beams().empty());
    EXPECT_EQ(manager->beam, nullptr);
    EXPECT_EQ(manager->timer->getScale(), 2.0f);
    EXPECT_EQ(dial(), 0.0f);
    EXPECT_EQ(logged("event:"),
        (std::vector<std::string> { "event:event_dimiss_all_cards", "event:event_flash_grid_lights" }));
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { kSpotlightSound });

    // The pause: no beam, the meter frozen at 0 whatever reports come.
    for (int i = 0; i < 110; ++i) {
        frame();
        update(true);
    }
    EXPECT_TRUE(beams().empty());
    EXPECT_EQ(manager->fill, 0.0f);
    EXPECT_TRUE(manager->roundFinished);
    log.clear();
    // These frames end the two-second pause. The new beam is half of 220 wide, and the manager
    // takes the second spotlight's 4 s fill and a drain rate of 4/8 = 0.5.
    for (int i = 0; i < 15; ++i) {
        frame();
    }
    ASSERT_EQ(beams().size(), 1u);
    EXPECT_EQ(static_cast<dzLightBeam*>(beams().front())->width, 110.0f);
    EXPECT_FALSE(manager->roundFinished);
    EXPECT_EQ(manager->fillDuration, 4.0f);
    EXPECT_EQ(manager->drainRate, 0.5f);
    EXPECT_EQ(logged("event:event_new_round").size(), 1u) << "the next trap round";
    EXPECT_EQ(logged("sound:"), std::vector<std::string> { kSpotlightSound });
}

TEST_F(SpotlightChallengeTest, TheLastSpotlightWinsWithoutAnotherBeam)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    manager->start();
    for (int spot = 0; spot < 3; ++spot) {
        ASSERT_EQ(beams().size(), 1u) << spot;
        log.clear();
        // 10 s of light is more than each fill duration (3, 4 and 5 s), and the 130 frames after
        // it outlast the pause.
        update(true, 10.0f);
        EXPECT_EQ(logged("event:event_flash_grid_lights").size(), 1u) << spot;
        EXPECT_EQ(logged("sound:").front(), kSpotlightSound) << spot;
        for (int i = 0; i < 130; ++i) {
            frame();
        }
    }
    EXPECT_EQ(manager->objectiveCounter->text, "3/3");
    EXPECT_EQ(modeDelegate.finishes, std::vector<bool> { true });
    EXPECT_FALSE(manager->timer->isVisible());
    EXPECT_TRUE(beams().empty());
    EXPECT_EQ(logged("sound:"),
        (std::vector<std::string> { kSpotlightSound, "sound:event:/Campaign/campaignWon" }));
}

TEST_F(SpotlightChallengeTest, PlayerOnesDeathHidesTheMeter)
{
    ASSERT_TRUE(setUpManager(kThreeSpotlights));
    manager->start();
    update(false);
    EXPECT_TRUE(manager->timer->isVisible());
    // Removing player one is enough for the next update to hide the meter.
    player->setRemoved(true);
    update(false);
    EXPECT_FALSE(manager->timer->isVisible());
}

} // namespace
