#include "game/arena/pickups/dzFollowupButton.h"

#include "game/app/dzGameSetup.h"
#include "game/arena/hud/dzTimer.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr const char* kPress = "event:/Campaign/SimonSays/SS_buttonPress";
const Vec2 kOnButton(300, 300);
const Vec2 kAway(700, 300);

// A pressable blue button at (300, 300) with the challenge's hold time, live
// after one step, and player one standing away from it.
class FollowupButtonTest : public tvtest::ChallengePickupTest {
protected:
    void SetUp() override
    {
        ChallengePickupTest::SetUp();
        player = addPlayer(0, kAway.x, kAway.y);
        button = dzFollowupButton::create(kOnButton, &world);
        ASSERT_NE(button, nullptr);
        button->holdTime = 0.5f;
        place(button);
        step();
    }

    void stand(const Vec2& where) { player->setPosition(where); }

    // Frames and steps until the button has counted a press or the limit has
    // passed; the number of steps taken, or -1.
    int stepsUntilCounted(int limit)
    {
        const size_t before = delegate.calls.size();
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (delegate.calls.size() > before) {
                return i;
            }
        }
        return -1;
    }

    gbxPlayer* player = nullptr;
    dzFollowupButton* button = nullptr;
};

TEST_F(FollowupButtonTest, StartsBlueWithAFallingBodyAndAHiddenFillingClock)
{
    EXPECT_EQ(button->type, kDzPickupButton);
    EXPECT_EQ(button->colour, dzFollowupButton::Blue);
    EXPECT_TRUE(showsFrame(button, "TVL_challenge_button_up_blue.png"));
    ASSERT_NE(button->body, nullptr);
    EXPECT_TRUE(button->body->box.halfSize.equals(Vec2(15.0f, 8.5f)));
    EXPECT_EQ(button->body->gravityScale, 1.0f);
    EXPECT_EQ(button->light->getOpacity(), 0);
    dzTimer* clock = button->getClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->mode, 0) << "filling";
    EXPECT_EQ(clock->getLocalZOrder(), 999);
    EXPECT_TRUE(clock->getPosition().equals(Vec2(9, 33)));
    EXPECT_FALSE(clock->isVisible());

    button->setColour(dzFollowupButton::Green);
    EXPECT_EQ(button->colourName, "green");
    EXPECT_TRUE(showsFrame(button, "TVL_challenge_button_up_green.png"));
    button->setColour(7);
    EXPECT_EQ(button->colour, dzFollowupButton::Green) << "an unknown colour is ignored";
}

TEST_F(FollowupButtonTest, AHoldCountsInTheStepAfterTheClockReachesTheHoldTime)
{
    stand(kOnButton);
    step();
    EXPECT_TRUE(button->pressed);
    EXPECT_TRUE(showsFrame(button, "TVL_challenge_button_down_blue.png"));
    EXPECT_TRUE(button->getClock()->isVisible());
    EXPECT_EQ(sounds, std::vector<std::string> { kPress });

    // Thirty steps of 1/60 s take the clock just past the hold time; only the
    // clamp in the next update makes the hold complete.
    for (int i = 0; i < 30; ++i) {
        step();
    }
    EXPECT_GT(button->holdClock, button->holdTime);
    EXPECT_TRUE(delegate.calls.empty());
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    EXPECT_EQ(delegate.collectors.front(), player);
    EXPECT_EQ(button->holdClock, 0.0f);
    EXPECT_TRUE(button->locked);
    EXPECT_EQ(sounds.size(), 1u) << "one press sound for the whole hold";

    // The counted button pops up two steps later, though the player stays.
    step();
    EXPECT_TRUE(button->pressed);
    step();
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(showsFrame(button, "TVL_challenge_button_up_blue.png"));
    EXPECT_FALSE(button->getClock()->isVisible());
    EXPECT_EQ(sounds, (std::vector<std::string> { kPress, kPress }));
}

TEST_F(FollowupButtonTest, SteppingOffBeforeTheHoldCountsNothingAndTheNextPressStartsAgain)
{
    stand(kOnButton);
    for (int i = 0; i < 25; ++i) {
        step();
    }
    EXPECT_NEAR(button->holdClock, 0.4f, 1e-4f);
    // The last touch still counts in the next update; the one after releases.
    stand(kAway);
    step();
    EXPECT_TRUE(button->pressed);
    step();
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(button->holdClock, 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::string> { kPress, kPress })) << "pressed and released";

    stand(kOnButton);
    EXPECT_EQ(stepsUntilCounted(60), 32) << "a whole new hold";
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(FollowupButtonTest, ACountedButtonTakesNoPressDuringItsCooldown)
{
    stand(kOnButton);
    ASSERT_EQ(stepsUntilCounted(60), 32);
    // Standing on: three seconds go by without a count.
    EXPECT_EQ(stepsUntilCounted(180), -1);
    // Released two steps after the count, cooled down 3 s later, then a whole
    // new hold.
    const int more = stepsUntilCounted(60);
    EXPECT_GE(180 + more, 2 + 180 + 31);
    EXPECT_LE(180 + more, 2 + 181 + 32);
    EXPECT_EQ(delegate.calls.size(), 2u);

    // Without a cool-down, the lock alone refuses presses for 0.5 s of the
    // clock.
    button->cooldown = 0.0f;
    ASSERT_TRUE(button->locked);
    tick(24);
    EXPECT_TRUE(button->locked);
    EXPECT_FALSE(button->pressed);
    tick(12);
    EXPECT_FALSE(button->locked);
    EXPECT_TRUE(button->pressed);
}

TEST_F(FollowupButtonTest, AButtonThatIsNotPressableIgnoresPlayers)
{
    button->pressable = false;
    stand(kOnButton);
    for (int i = 0; i < 60; ++i) {
        step();
    }
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(showsFrame(button, "TVL_challenge_button_up_blue.png"));
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(FollowupButtonTest, LightUpPlaysTheColourWithTheArenaThenGoesDark)
{
    currentGameSetup.arena = 1;
    button->setColour(dzFollowupButton::Yellow);
    button->lightUp(0.2f, 1.0f);
    tick(6);
    EXPECT_TRUE(sounds.empty()) << "waits for its delay";
    tick(8);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/SimonSays/buttonWonYellow arena=2.00" });
    EXPECT_EQ(button->light->getOpacity(), 255);
    tick(20);
    EXPECT_TRUE(showsFrame(button->light, "TVL_challenge_button_yellow_lightup_04.png"));
    tick(40);
    EXPECT_TRUE(showsFrame(button->light, "TVL_challenge_button_yellow_lightup_06.png"))
        << "stays on the last frame";
    EXPECT_EQ(button->light->getOpacity(), 255);
    tick(40);
    EXPECT_EQ(button->light->getOpacity(), 0);
    currentGameSetup = dzGameSetup();
}

} // namespace
