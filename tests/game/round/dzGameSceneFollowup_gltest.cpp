#include "game/round/dzGameScene.h"

#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/pickups/dzFollowupButton.h"
#include "game/modes/dzGmFollowupManager.h"
#include "tests/game/round/ChallengeRoundSupport.h"

#include <gtest/gtest.h>

namespace {

// The fourth challenge of the first arena (rounds of 2 to 6 presses) from the
// shipped challenge table, played by the game's follow-up manager.
class FollowupChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startChallenge()
    {
        return startChallengeFor(0, 4, challenge);
    }

    // Frames in which, while the buttons take presses, the player stands on
    // the button the script picks from the sequence; true once the state is
    // reached.
    bool pressUntil(dzGameScene* scene, int32_t state, int frameLimit, bool wrong)
    {
        for (int i = 0; i < frameLimit; ++i) {
            if (!challenge->buttons.empty() && challenge->buttons.front()->pressable) {
                const int32_t expected = challenge->sequence[challenge->pressesMatchedThisRound];
                const dzFollowupButton* button = challenge->buttons[(expected + (wrong ? 1 : 0)) % 4];
                runner->placePlayer(0, button->getPosition() + engine::Vec2(0.0f, 10.0f));
            }
            runner->runFrames(1);
            if (scene->getState() == state) {
                return true;
            }
        }
        return false;
    }

    dzGmFollowupManager* challenge = nullptr;
};

TEST_F(FollowupChallengeRoundTest, RepeatingTheSequenceWinsTheChallengeAndTheSaveFileKeepsIt)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(challenge->objectiveCounter, nullptr);
    EXPECT_EQ(challenge->objectiveCounter->text, "0/20");
    ASSERT_TRUE(pressUntil(scene, kDzSceneStateChallengeWon, 60 * 90, false));
    EXPECT_EQ(challenge->objectiveCounter->text, "20/20");
    EXPECT_TRUE(played("event:/Campaign/SimonSays/SS_buttonPress"));
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));
    runner->runFrames(30);
    EXPECT_TRUE(savedProgress()["challenge_completed_4"].asBool());
}

TEST_F(FollowupChallengeRoundTest, AWrongButtonLosesTheChallenge)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pressUntil(scene, kDzSceneStateChallengeFailed, 60 * 10, true));
    EXPECT_EQ(challenge->objectiveCounter->text, "0/20");
    runner->runFrames(30);
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_4"));
}

} // namespace
