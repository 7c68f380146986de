/*
 * Plays the first challenge of the first arena through the game scene and checks its intro, a win
 * by grabbing all twelve barrels and a loss by falling, along with the campaign sounds and the
 * saved progress. Each test calls startChallenge first, and only then does challenge point at the
 * round's barrels manager. grabUntil then alternates two waits: one for a standing barrel and one
 * for the grab count to rise by one after player one is moved onto that barrel.
 */
#include "game/round/dzGameScene.h"

#include "game/arena/hud/dzHUDCounter.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/frontend/dzDirectorNode.h"
#include "game/modes/dzGmBarrelsManager.h"
#include "tests/game/round/ChallengeRoundSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first challenge of the first arena (twelve barrels) from the shipped
// challenge table, played by the game's own barrels manager; the player is put
// on each barrel in turn.
class BarrelsChallengeRoundTest : public tvtest::ChallengeRoundTest {
protected:
    dzGameScene* startChallenge(bool skipIntro = true)
    {
        // Arena 0 and challenge number 1. skipIntro defaults to true so that most tests begin in
        // the playing state; only the intro test passes false.
        return startChallengeFor(0, 1, challenge, skipIntro);
    }

    dzBarrel* standingBarrel(dzGameScene* scene) const
    {
        // The controller's order decides which barrel is returned. Null once every barrel has
        // exploded or been removed, which is what the win test checks after the goal.
        for (dzPickup* pickup : scene->entityWorld.pickupsController.getBarrels()) {
            auto* barrel = static_cast<dzBarrel*>(pickup);
            if (!barrel->exploded && !barrel->removed) {
                return barrel;
            }
        }
        return nullptr;
    }

    // Grabs barrels until count are grabbed; false when one does not come or is not grabbed.
    bool grabUntil(dzGameScene* scene, int count)
    {
        while (challenge->barrelsGrabbed < count) {
            // grabbed is this pass's target, one above the current count. For example,
            // grabUntil(scene, 2) from 0 runs two passes with targets 1 and 2, each waiting up to
            // 60 frames twice.
            const int grabbed = challenge->barrelsGrabbed + 1;
            if (!runner->runUntil([&] { return standingBarrel(scene) != nullptr; }, 60)) {
                ADD_FAILURE() << "no barrel after " << grabbed - 1;
                return false;
            }
            // The barrel is looked up again because the wait above keeps no pointer to it.
            runner->placePlayer(0, standingBarrel(scene)->getPosition());
            if (!runner->runUntil([&] { return challenge->barrelsGrabbed == grabbed; }, 60)) {
                ADD_FAILURE() << "barrel " << grabbed << " not grabbed";
                return false;
            }
        }
        return true;
    }

    // Stays null until startChallenge hands it to startChallengeFor.
    dzGmBarrelsManager* challenge = nullptr;
};

TEST_F(BarrelsChallengeRoundTest, TheIntroIsTheChallengesConversationOnTheDirectorsCell)
{
    dzGameScene* scene = startChallenge(false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStateIntro);
    dzDirectorNode* director = nullptr;
    for (engine::Node* child : scene->arenaRoot->getChildren()) {
        // Keeps the first director node among the arena root's children and ignores any later
        // ones.
        director = director ? director : dynamic_cast<dzDirectorNode*>(child);
    }
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->textKey, "convo_campaign_1");
    EXPECT_TRUE(director->getPosition().equals(scene->grid.getCellCenter(309) + engine::Vec2(1.0f, 47.5f)));
    EXPECT_TRUE(scene->players.front()->getPosition().equals(engine::Vec2(496, 248)));
}

TEST_F(BarrelsChallengeRoundTest, TwelveBarrelsWinTheChallengeAndTheSaveFileKeepsIt)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStatePlaying);
    ASSERT_NE(challenge->objectiveCounter, nullptr);
    EXPECT_EQ(challenge->objectiveCounter->text, "0/12");
    ASSERT_TRUE(grabUntil(scene, 12));
    EXPECT_EQ(challenge->objectiveCounter->text, "12/12");
    ASSERT_TRUE(runner->runUntil([&] { return scene->getState() == kDzSceneStateChallengeWon; }, 30));
    // The sound and save checks below read the state 30 frames after the win.
    runner->runFrames(30);
    EXPECT_EQ(standingBarrel(scene), nullptr) << "no barrel after the goal";
    EXPECT_TRUE(played("event:/Campaign/campaignWon"));

    const Json::Value progress = savedProgress();
    EXPECT_TRUE(progress["challenge_completed_1"].asBool());
    EXPECT_FALSE(progress.isMember("Arena_Two"));
    EXPECT_TRUE(dzGmChallengeManager::isChallengeCompleted(1));
}

TEST_F(BarrelsChallengeRoundTest, AFallLosesTheChallengeAndTheSaveFileKeepsNothingOfIt)
{
    dzGameScene* scene = startChallenge();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(grabUntil(scene, 2));
    // Moved straight to a negative y with two barrels grabbed; the test expects this fall to fail
    // the challenge within 120 frames.
    runner->placePlayer(0, engine::Vec2(480.0f, -60.0f));
    ASSERT_TRUE(runner->runUntil([&] { return scene->getState() == kDzSceneStateChallengeFailed; }, 120));
    runner->runFrames(30);
    // The count stays at the two barrels grabbed before the fall.
    EXPECT_EQ(challenge->objectiveCounter->text, "2/12");
    EXPECT_TRUE(played("event:/Campaign/campaignLost"));
    EXPECT_FALSE(played("event:/Campaign/campaignWon"));
    EXPECT_FALSE(savedProgress().isMember("challenge_completed_1"));
    EXPECT_FALSE(dzGmChallengeManager::isChallengeCompleted(1));
}

} // namespace
