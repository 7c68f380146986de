/*
 * Tests dzGameScene through the SceneTest fixture. The tests cover setup before a round enters,
 * the state each mode enters, and the fixed-step loop with its cap per frame. They also cover
 * pause and resume with the overlay and the menu stack, the board each ending shows, restarts, the
 * edge arrows, rounds that are refused, teardown, and seeded replays. Most tests start a round on
 * test managers that count starts, updates, finishes and creations in managers, then drive it with
 * frames, events sent by name and control presses. ArcadeRoundTest instead runs the game's own
 * arcade manager through a RoundRunner, grabs fifteen barrels, drops the player out of the arena
 * and keeps what it saw in an ArcadeRun.
 */
#include "game/round/dzGameScene.h"

#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/app/stats/dzRemoteStats.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/gore/dzLimb.h"
#include "game/arena/nodes/dzCage.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/frontend/dzCutScene.h"
#include "game/frontend/dzDirectorNode.h"
#include "game/frontend/dzMenuChallengeFailed.h"
#include "game/frontend/dzMenuChallengeSucceeded.h"
#include "game/frontend/dzMenuPause.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/round/dzRoundBoards.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "game/ui/dzMenuScene.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using tvtest::SceneTest;

namespace {

// Looks only at direct children and returns the first of the given dynamic type, or null;
// grandchildren are not searched.
template <typename T> T* findChild(engine::Node* parent)
{
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(SceneTest, SetUpPlacesThePlayersCurtainsAndArrowsWithoutStartingTheRound)
{
    // startRound brings up a running round; the scene created next is a separate one that is built
    // but never entered, so its state stays at none.
    ASSERT_NE(startRound(setupFor(0, kDzGameModeVersus, kDzGameSubModeVersusButtons), true), nullptr);
    dzGameScene* scene = dzGameScene::create(true);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStateNone);
    EXPECT_FALSE(gameSceneRunning);
    // Starts are zeroed after the running round's own start, so the final check sees only what
    // create() did.
    managers.starts = 0;
    ASSERT_EQ(scene->players.size(), 2u);
    const engine::Vec2 first = scene->players[0]->getPosition();
    // The second player stands 30 units right of the first, at the same height.
    EXPECT_FLOAT_EQ(scene->players[1]->getPositionX(), first.x + 30.0f);
    EXPECT_FLOAT_EQ(scene->players[1]->getPositionY(), first.y);
    EXPECT_EQ(scene->players[0]->getParent(), scene->arenaRoot);
    EXPECT_EQ(scene->players[0]->getLocalZOrder(), 10);
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    // The arena is 960 wide and centred in the window, so its left edge sits at half the leftover
    // width.
    EXPECT_FLOAT_EQ(scene->arenaRoot->getPositionX(), (windowWidth - 960.0f) / 2);

    for (engine::Sprite* arrow : { scene->loopArrowTop, scene->loopArrowBottom }) {
        EXPECT_FLOAT_EQ(arrow->getRotation(), 90.0f);
        EXPECT_FALSE(arrow->isVisible());
    }
    EXPECT_FLOAT_EQ(scene->loopArrowTop->getPositionY(), 640.0f);
    EXPECT_FLOAT_EQ(scene->loopArrowBottom->getPositionY(), 0.0f);
    // The right push arrow sits at the arena's right edge, 960 past its origin.
    EXPECT_FLOAT_EQ(scene->pushArrowRight->getPositionX(), scene->arenaRoot->getPositionX() + 960.0f);
    int mirroredCurtains = 0;
    for (engine::Node* child : scene->getChildren()) {
        // The mirrored curtain is picked out by z order 999 and an x scale of -2; exactly one
        // exists, 42 units past the window's right edge.
        if (child->getLocalZOrder() == 999 && child->getScaleX() == -2.0f) {
            ++mirroredCurtains;
            EXPECT_FLOAT_EQ(child->getPositionX(), windowWidth + 42.0f);
        }
    }
    EXPECT_EQ(mirroredCurtains, 1);
    EXPECT_EQ(scene->getBackground(), scene->background);
    EXPECT_EQ(scene->modeManager->delegate, scene);
    EXPECT_EQ(scene->modeManager->railManager, &scene->railManager);
    EXPECT_EQ(managers.starts, 0);
    // Not yet entered (state 0): no pause.
    scene->pause();
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(SceneTest, EachModeEntersItsRoundFromTheFirstFrame)
{
    // Per mode, the state expected after the first frame and the number of manager starts.
    struct Case {
        kDzGameMode mode;
        int32_t state;
        int starts;
    };
    // Arcade enters card selection instead of play; every mode starts its manager exactly once.
    for (const Case& round : { Case { kDzGameModeCampaign, kDzSceneStatePlaying, 1 },
             Case { kDzGameModeVersus, kDzSceneStatePlaying, 1 }, Case { kDzGameModeCoop, kDzSceneStatePlaying, 1 },
             Case { kDzGameModeArcade, kDzSceneStateCardSelection, 1 } }) {
        // managers is cleared for each case so counts do not carry over from the previous round.
        managers = {};
        dzGameScene* scene = start(round.mode);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(gameSceneRunning);
        EXPECT_EQ(scene->getState(), round.state) << "mode " << round.mode;
        EXPECT_EQ(managers.starts, round.starts);
        // Setting the state again neither starts the manager again nor changes anything.
        scene->setState(round.state);
        EXPECT_EQ(managers.starts, round.starts);
        // One manager step per frame once the steps run.
        frames(2);
        const int updates = managers.updates;
        EXPECT_GT(updates, 0);
        frame();
        EXPECT_EQ(managers.updates, updates + 1) << "mode " << round.mode;
    }
}

TEST_F(SceneTest, ArcadeWaitsInTheCardSelectionUntilTheFirstBarrel)
{
    dzGameScene* scene = start(kDzGameModeArcade);
    ASSERT_NE(scene, nullptr);
    frames(10);
    EXPECT_EQ(scene->getState(), kDzSceneStateCardSelection);
    scene->pause();
    EXPECT_TRUE(scene->isPaused());
    scene->resume();
    EXPECT_FALSE(scene->isPaused());
    // A pickup made with 3 is collected without leaving card selection; one made with 0 ends it
    // and starts the manager a second time.
    auto* coin = tvtest::TestPickup::create(3);
    scene->gameModeDidCollectPickup(scene->modeManager, coin);
    EXPECT_EQ(scene->getState(), kDzSceneStateCardSelection);
    auto* barrel = tvtest::TestPickup::create(0);
    scene->gameModeDidCollectPickup(scene->modeManager, barrel);
    EXPECT_EQ(scene->getState(), kDzSceneStatePlaying);
    // Two starts: one on entering card selection, one on leaving it for play.
    EXPECT_EQ(managers.starts, 2);
}

TEST_F(SceneTest, CampaignIntroCagesTheFirstPlayerUntilTheDirectorFinishes)
{
    // Started with false, the campaign round stays in its intro, which can be paused, unlike a
    // round that has not yet entered.
    dzGameScene* scene = start(kDzGameModeCampaign, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStateIntro);
    scene->pause();
    EXPECT_TRUE(scene->isPaused());
    scene->resume();
    auto* director = findChild<dzDirectorNode>(scene->arenaRoot);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->textKey, "convo_campaign_0");
    ASSERT_EQ(scene->entityWorld.getCages().size(), 1u);
    // The single cage holds the first player while the director runs.
    EXPECT_EQ(static_cast<dzCage*>(scene->entityWorld.getCages().front())->caged, scene->players[0]);

    // Finishing the director removes its node at once; play begins within 20 frames and every cage
    // is marked removed.
    director->finish();
    EXPECT_EQ(findChild<dzDirectorNode>(scene->arenaRoot), nullptr);
    frames(20);
    EXPECT_EQ(scene->getState(), kDzSceneStatePlaying);
    for (dzSpriteEntity* cage : scene->entityWorld.getCages()) {
        EXPECT_TRUE(cage->removed);
    }
}

TEST_F(SceneTest, FixedStepsAreCappedPerFrameAndCarryAtMostATenthOfASecond)
{
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    // With the scene's callbacks unscheduled the frame loop no longer steps it, so only the direct
    // fixedUpdate calls below add steps.
    scene->unscheduleAllCallbacks();
    scene->stepAccumulator = 0.0f;
    const int64_t before = scene->getStepCount();

    // Half a second is 30 steps at 60 a second, but one call runs only 25; the unused 0.5 - 25/60
    // ≈ 0.083 s stays in the accumulator, under the carry-over cap.
    scene->fixedUpdate(0.5f);
    EXPECT_EQ(scene->getStepCount(), before + 25);
    EXPECT_NEAR(scene->stepAccumulator, 0.5f - 25.0f / 60.0f, 1e-4);

    // A two-second stall: 25 steps, and the rest is cut to 0.1 s.
    scene->stepAccumulator = 0.0f;
    // 2 - 25/60 ≈ 1.58 s would be left over, well above the cap.
    scene->fixedUpdate(2.0f);
    EXPECT_EQ(scene->getStepCount(), before + 50);
    EXPECT_FLOAT_EQ(scene->stepAccumulator, dzGameScene::kMaxCarryOver);

    scene->stepAccumulator = 0.0f;
    // 0.01 s is less than one step of 1/60 ≈ 0.0167 s, so no step runs.
    scene->fixedUpdate(0.01f);
    EXPECT_EQ(scene->getStepCount(), before + 50);

    // Paused steps use up their time without work.
    scene->pause();
    scene->stepAccumulator = 0.0f;
    // 0.2 s covers 12 steps; while paused they are used up without stepping, leaving less than one
    // step behind.
    scene->fixedUpdate(0.2f);
    EXPECT_EQ(scene->getStepCount(), before + 50);
    EXPECT_LT(scene->stepAccumulator, dzGameScene::kStep);
}

TEST_F(SceneTest, PauseWorksOnlyFromTheIntroToPlayAndStopsInputAndSteps)
{
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    gbxPlayer* player = scene->players[0];
    // A direction held before the pause shows that pausing clears held input.
    player->leftHeld = true;
    scene->pause();
    ASSERT_TRUE(scene->isPaused());
    // The pause board is pushed as the only menu.
    EXPECT_EQ(scene->menuController.count(), 1u);
    EXPECT_NE(dynamic_cast<dzMenuPause*>(scene->menuController.top()), nullptr);
    EXPECT_FALSE(player->inputEnabled);
    EXPECT_FALSE(player->leftHeld);
    const int64_t steps = scene->getStepCount();
    const int updates = managers.updates;
    frames(5);
    EXPECT_EQ(scene->getStepCount(), steps);
    EXPECT_EQ(managers.updates, updates);

    // A second pause and input while paused do nothing; restart is refused.
    sendControl(kDzControlPause, true);
    scene->pause();
    EXPECT_EQ(scene->menuController.count(), 1u);
    sendControl(kDzControlRight, true);
    EXPECT_FALSE(player->rightHeld);
    // Restart while paused builds no new round: made stays at 1 and the same scene stays on stage.
    sendControl(kDzControlRestart, true);
    frames(20);
    EXPECT_EQ(managers.made, 1);
    EXPECT_EQ(roundOnStage(), scene);

    // Once the pause board has settled, its resume button (confirm on release) resumes.
    frames(static_cast<int>(dzMenuPause::kInputDelay * 60.0f) + 2);
    sendControl(kDzControlConfirm, true);
    // Pressing confirm alone does nothing; the resume happens on release.
    EXPECT_TRUE(scene->isPaused());
    sendControl(kDzControlConfirm, false);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->menuController.count(), 0u);
    EXPECT_TRUE(player->inputEnabled);
    frames(2);
    EXPECT_GT(scene->getStepCount(), steps);

    // Pause is refused in every ended state.
    for (int32_t ended : { kDzSceneStateGameOver, kDzSceneStateChallengeFailed, kDzSceneStateChallengeWon }) {
        scene->setState(ended);
        scene->pause();
        EXPECT_FALSE(scene->isPaused()) << "state " << ended;
    }
}

namespace {
// The storefront delivers overlay changes from its callback pump.
void simulateOverlay(uint8_t active)
{
    // An ASSERT inside a void helper ends only the helper, not the test that called it.
    steam::Storefront* storefront = steam::Storefront::get();
    ASSERT_NE(storefront, nullptr);
    storefront->simulateOverlay(active);
    storefront->runCallbacks();
}
}

TEST_F(SceneTest, ResumeWaitsForTheOverlayToCloseAndForFewerThanThreeMenus)
{
    dzGameScene* scene = start(kDzGameModeCoop);
    ASSERT_NE(scene, nullptr);
    // An overlay value of 2 leaves the round running; 1 pauses it.
    simulateOverlay(2);
    EXPECT_FALSE(scene->isPaused());
    simulateOverlay(1);
    ASSERT_TRUE(scene->isPaused());
    EXPECT_TRUE(scene->overlayActive);
    // Resume is refused while the overlay is open, and the overlay closing does not resume the
    // round by itself; only a resume after it does.
    scene->resume();
    EXPECT_TRUE(scene->isPaused());
    simulateOverlay(0);
    EXPECT_TRUE(scene->isPaused());
    scene->resume();
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->menuController.count(), 0u);

    scene->pause();
    // The pause board and two more menus make three, and resume refuses; popping one leaves two
    // and resume goes through.
    scene->menuController.push(dzMenuScene::create(), 999);
    scene->menuController.push(dzMenuScene::create(), 999);
    scene->resume();
    EXPECT_TRUE(scene->isPaused());
    scene->menuController.pop();
    scene->resume();
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(SceneTest, PauseRequestsAndTheAppLeavingPauseTheRound)
{
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    scene->players[1]->rightHeld = true;
    // The named pause request pauses the round and clears held input, just as the app going to the
    // background pauses it.
    send("event_if_game_running_do_paus");
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(scene->players[1]->rightHeld);
    EXPECT_FALSE(scene->players[1]->inputEnabled);
    scene->resume();
    send("event_app_did_enter_background");
    EXPECT_TRUE(scene->isPaused());
}

TEST_F(SceneTest, RestartBuildsANewRoundThatSkipsTheIntro)
{
    dzGameScene* scene = start(kDzGameModeCampaign, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), kDzSceneStateIntro);
    // Restart from the intro builds a second round at once, and that round is playing within 30
    // frames without its own intro.
    sendControl(kDzControlRestart, true);
    EXPECT_EQ(managers.made, 2);
    frames(30);
    dzGameScene* next = roundOnStage();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getState(), kDzSceneStatePlaying);
    EXPECT_TRUE(gameSceneRunning);
}

TEST_F(SceneTest, PlayerDeathsEndArcadeAndCampaignRoundsOnly)
{
    struct Case {
        kDzGameMode mode;
        int32_t state;
        int finishes;
    };
    // Versus and coop keep playing after a death; arcade goes to game over without calling finish;
    // campaign fails the challenge through finish.
    for (const Case& round : { Case { kDzGameModeVersus, kDzSceneStatePlaying, 0 },
             Case { kDzGameModeCoop, kDzSceneStatePlaying, 0 }, Case { kDzGameModeArcade, kDzSceneStateGameOver, 0 },
             Case { kDzGameModeCampaign, kDzSceneStateChallengeFailed, 1 } }) {
        managers = {};
        dzGameScene* scene = start(round.mode);
        ASSERT_NE(scene, nullptr);
        send("event_player_died", scene->players[0]);
        EXPECT_EQ(scene->getState(), round.state) << "mode " << round.mode;
        EXPECT_EQ(managers.finishes, round.finishes);
        // 70 frames let the end board come in; only ended rounds have one.
        frames(70);
        EXPECT_EQ(scene->menuController.count(), round.state == kDzSceneStatePlaying ? 0u : 1u)
            << "mode " << round.mode;
    }
}

TEST_F(SceneTest, EndedRoundsShowOneBoardAndIgnoreLaterReports)
{
    struct Case {
        kDzGameMode mode;
        bool won;
        int32_t state;
    };
    for (const Case& round : { Case { kDzGameModeVersus, true, kDzSceneStateGameOver },
             Case { kDzGameModeCoop, false, kDzSceneStateGameOver },
             Case { kDzGameModeCampaign, true, kDzSceneStateChallengeWon } }) {
        dzGameScene* scene = start(round.mode);
        ASSERT_NE(scene, nullptr);
        scene->players[0]->leftHeld = true;
        // Five finish reports, one a frame: only the first changes the state or shows a board.
        for (int report = 0; report < 5; ++report) {
            scene->gameModeDidFinish(scene->modeManager, round.won);
            frame();
        }
        EXPECT_EQ(scene->getState(), round.state);
        // Setting the ended state again must not push a second board.
        scene->setState(round.state);
        frames(70);
        EXPECT_EQ(scene->menuController.count(), 1u) << "mode " << round.mode;
        EXPECT_FALSE(scene->players[0]->inputEnabled);
        EXPECT_FALSE(scene->players[0]->leftHeld);
        EXPECT_FALSE(scene->screenEffects.enabled);
        // The board's confirm retries the round; the settled boards act on its
        // release. The won challenge's board takes input once it has dropped
        // in, with next challenge current: retry is two steps to its left.
        if (round.mode == kDzGameModeCampaign) {
            frames(60);
            for (int step = 0; step < 2; ++step) {
                sendControl(kDzControlMenuLeft, true);
                sendControl(kDzControlMenuLeft, false);
            }
        }
        // A confirm press and release builds exactly one new round, which is playing within 20
        // frames.
        const int made = managers.made;
        sendControl(kDzControlConfirm, true);
        sendControl(kDzControlConfirm, false);
        EXPECT_EQ(managers.made, made + 1);
        frames(20);
        ASSERT_NE(roundOnStage(), nullptr);
        EXPECT_EQ(roundOnStage()->getState(), kDzSceneStatePlaying);
    }
}

TEST_F(SceneTest, AWonChallengeStillChecksTheDeathAchievements)
{
    dzGameScene* scene = start(kDzGameModeCampaign);
    ASSERT_NE(scene, nullptr);
    // The storefront's stats arrive with the next frames.
    frames(2);
    dzStats* stats = dzStats::getInstance();
    // Five deaths are counted before the win; the win leaves the count at 5 and still grants the
    // achievement named by achievementName(0).
    stats->addToStat("total_number_of_deaths", engine::Value(5));

    scene->modeManager->finish(true);
    EXPECT_EQ(scene->getState(), kDzSceneStateChallengeWon);
    EXPECT_EQ(stats->findStat("total_number_of_deaths")->value.asInt(), 5);
    bool achieved = false;
    ASSERT_TRUE(stats->getRemote()->isAchieved(achievementName(0), achieved));
    EXPECT_TRUE(achieved);
    EXPECT_TRUE(scene->background->fireworksLoaded);
    frames(70);
    EXPECT_NE(dynamic_cast<dzMenuChallengeSucceeded*>(scene->menuController.top()), nullptr);
}

TEST_F(SceneTest, ALostChallengeCountsTheDeathInItsArena)
{
    // The third argument 1 puts the round in the arena whose own count is
    // total_number_of_deaths_arena_two; a loss adds one to it and to the total.
    dzGameScene* scene = start(kDzGameModeCampaign, true, 1);
    ASSERT_NE(scene, nullptr);
    scene->modeManager->finish(false);
    EXPECT_EQ(dzStats::getInstance()->findStat("total_number_of_deaths")->value.asInt(), 1);
    EXPECT_EQ(dzStats::getInstance()->findStat("total_number_of_deaths_arena_two")->value.asInt(), 1);
    frames(70);
    EXPECT_NE(dynamic_cast<dzMenuChallengeFailed*>(scene->menuController.top()), nullptr);
}

TEST_F(SceneTest, BoardsComeFromTheTableByName)
{
    // Without the front end's boards a round still pauses, resumes and ends.
    dzRoundBoards::clear();
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    scene->pause();
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->menuController.count(), 0u);
    scene->resume();
    EXPECT_FALSE(scene->isPaused());

    // An installed factory gets the round and the done call that resumes it.
    std::vector<std::string> asked;
    std::function<void(engine::Node*)> done;
    for (const char* name : { dzRoundBoards::kPause, dzRoundBoards::kVersusButtonsGameOver }) {
        // Each factory records its name, checks the request's scene and keeps the done callback
        // for the test to call.
        dzRoundBoards::install(name, [&, name](const dzRoundBoardRequest& request) -> engine::Node* {
            asked.push_back(name);
            EXPECT_EQ(request.scene, scene);
            done = request.done;
            return dzMenuScene::create();
        });
    }
    scene->pause();
    // Pausing asks only for the pause board.
    EXPECT_EQ(asked, std::vector<std::string> { dzRoundBoards::kPause });
    EXPECT_EQ(scene->menuController.count(), 1u);
    ASSERT_TRUE(done);
    // Calling done with the board pops it and resumes the round.
    done(scene->menuController.top());
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->menuController.count(), 0u);

    // A factory that builds nothing leaves the stack as it is.
    dzRoundBoards::install(
        dzRoundBoards::kVersusButtonsGameOver, [&](const dzRoundBoardRequest&) -> engine::Node* {
            asked.push_back("nothing");
            return nullptr;
        });
    // A lost versus-buttons round asks for its game-over board; a factory that returns null pushes
    // nothing.
    scene->modeManager->finish(false);
    frames(30);
    EXPECT_EQ(asked.back(), "nothing");
    EXPECT_EQ(scene->menuController.count(), 0u);
    // With an empty factory installed, create returns null for that name.
    dzRoundBoards::install(dzRoundBoards::kVersusButtonsGameOver, {});
    EXPECT_EQ(dzRoundBoards::create(dzRoundBoards::kVersusButtonsGameOver, {}), nullptr);
}

TEST_F(SceneTest, TheLastChallengeEndsInTheLastCutScene)
{
    dzGameSetup setup = setupFor(2, kDzGameModeCampaign, kDzGameSubModeBarrels);
    // With challengeNum set to 10, winning leads to the cut scene, which is expected in act 3 once
    // the frames below have run.
    setup.params["challengeNum"] = engine::Value(10);
    dzGameScene* scene = startRound(setup, true);
    ASSERT_NE(scene, nullptr);
    scene->modeManager->finish(true);
    frames(62 + 130);
    auto* cutScene = findChild<dzCutScene>(runningScene());
    ASSERT_NE(cutScene, nullptr);
    EXPECT_EQ(cutScene->act, 3);
}

TEST_F(SceneTest, SweepersAndTheLoopCardShowTheEdgeArrows)
{
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    engine::Node* carrier = engine::Node::create();
    // Carriers tagged 7 and 8 each show the push arrows, with the right arrow's x scale at 2 or -2
    // by tag; removing the carrier hides them.
    for (const auto& [tag, scaleX] : { std::pair { 7, 2.0f }, std::pair { 8, -2.0f } }) {
        carrier->setTag(tag);
        send("event_cart_object_arrived", carrier);
        EXPECT_TRUE(scene->pushArrowLeft->isVisible());
        EXPECT_FLOAT_EQ(scene->pushArrowRight->getScaleX(), scaleX);
        send("event_cart_object_removed", carrier);
        EXPECT_FALSE(scene->pushArrowLeft->isVisible());
    }
    // A carrier tagged 3 shows no push arrow.
    carrier->setTag(3);
    send("event_cart_object_arrived", carrier);
    EXPECT_FALSE(scene->pushArrowRight->isVisible());

    dzCardDefinition definition;
    dzCardActivation activation;
    activation.definition = &definition;
    definition.type = kDzCardTypeShield;
    send("cardmanager_card_activated", &activation);
    EXPECT_FALSE(scene->loopArrowTop->isVisible());
    // A shield card leaves the loop arrows hidden; card type 13 shows both, and deactivating it
    // hides them again.
    definition.type = static_cast<kDzCardType>(13);
    send("cardmanager_card_activated", &activation);
    EXPECT_TRUE(scene->loopArrowTop->isVisible());
    EXPECT_TRUE(scene->loopArrowBottom->isVisible());
    send("cardmanager_card_deactivated", &activation);
    EXPECT_FALSE(scene->loopArrowBottom->isVisible());
}

TEST_F(SceneTest, ARoundThatCannotRunIsNotBuiltAndSaysWhy)
{
    tvtest::LogCapture log;
    // Each attempt builds a new runner whose scene factory keeps the log lines written during
    // createScene, then expects start to fail with the reason logged exactly once.
    auto refused = [this, &log](const dzGameSetup& setup, const std::string& reason) {
        runner.reset();
        runner = std::make_unique<tvtest::RoundRunner>([&log] {
            // The runner's director has taken the log over by now.
            tvtest::LogCapture capture;
            engine::Scene* scene = dzGameScene::createScene(true);
            // The lines are copied before the inner capture goes out of scope.
            log.lines = capture.lines;
            return scene;
        });
        runner->setup = setup;
        runner->resourcesDir = TOVSHOLT_RESOURCES_DIR;
        EXPECT_FALSE(runner->start()) << reason;
        EXPECT_EQ(log.count(reason), 1) << reason;
    };
    // An empty mode table has no manager for versus.
    dzGameModeTable::set({});
    refused(setupFor(0, kDzGameModeVersus), "no game-mode manager for mode 2, sub-mode 0");

    installTestManagers();
    // Test managers whose setup fails make the config file be refused.
    managers.setupResult = false;
    refused(setupFor(0, kDzGameModeVersus), "cannot be set up from 'balancing/TVL_config_coin_6.dat'");

    managers.setupResult = true;
    dzGameSetup setup;
    // A missing level file is refused even when the managers set up.
    setup.set(0, kDzGameModeCoop, kDzGameSubModeBalloons, "NO_LEVEL", "balancing/TVL_level_missing.dat", "", "");
    refused(setup, "the arena map 'balancing/TVL_level_missing.dat' cannot be read");
}

TEST_F(SceneTest, TeardownLeavesNoPickupPointingAtTheDeletedManager)
{
    dzGameScene* scene = start(kDzGameModeVersus);
    ASSERT_NE(scene, nullptr);
    auto* manager = static_cast<tvtest::TestManager*>(scene->modeManager);
    // One pickup is given a delay of 30 and one of -1; two frames later one is pending and one has
    // spawned.
    for (float delay : { 30.0f, -1.0f }) {
        auto* pickup = tvtest::TestPickup::create(3);
        tvtest::giveBody(pickup, &scene->world, 300.0f, 600.0f, 20.0f, 20.0f);
        pickup->delegate = manager;
        scene->entityWorld.pickupsController.spawnAfterDelay(pickup, delay, nullptr);
    }
    frames(2);
    ASSERT_EQ(scene->entityWorld.pickupsController.pendingSpawns.size(), 1u);
    ASSERT_EQ(scene->entityWorld.pickupsController.pickups.size(), 1u);

    // Replacing the scene tears the round down while both pickups still point at the manager; the
    // manager is not expected to be deleted while they hold it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_FALSE(gameSceneRunning);
    EXPECT_EQ(managers.made, 1);
    EXPECT_FALSE(managers.deletedWhilePickupsHeldIt);
}

TEST_F(SceneTest, TwoRunsOfTheSameRoundReplayExactly)
{
    std::vector<tvtest::ScriptedControl> script;
    // Three bursts of input at frames 2, 32 and 62: player 0 holds right for 20 frames, and player
    // 1 presses jump 5 frames in and lets go 4 frames later.
    for (int64_t frameIndex = 2; frameIndex < 90; frameIndex += 30) {
        script.push_back({ frameIndex, kDzControlRight, true, 0 });
        script.push_back({ frameIndex + 20, kDzControlRight, false, 0 });
        script.push_back({ frameIndex + 5, kDzControlJump, true, 1 });
        script.push_back({ frameIndex + 9, kDzControlJump, false, 1 });
    }
    auto play = [&script](uint32_t seed) {
        return tvtest::RoundRunner::play([] { return dzGameScene::createScene(true); },
            setupFor(0, kDzGameModeVersus), seed, script, 90, TOVSHOLT_RESOURCES_DIR);
    };
    const tvtest::RoundRecord first = play(7);
    // The scene enters in the first frame and steps in every later one.
    ASSERT_EQ(first.stepHashes.size(), 89u);
    EXPECT_TRUE(first == play(7));
    // Different first and last hashes show the round's state actually changed.
    EXPECT_NE(first.stepHashes.front(), first.stepHashes.back());
}

namespace {

// What one scripted arcade round showed, beside the runner's record.
struct ArcadeRun {
    tvtest::RoundRecord record;
    // Whether a card is on the field after the fourteenth barrel and after the fifteenth.
    bool cardAfterFourteen = false;
    bool cardAfterFifteen = false;
    int barrels = 0;
    int coins = 0;
    int state = 0;
    int deathCause = 0;
    int highScore = 0;
    int balanceAtEnd = 0;
    // Currency total 30 frames after a restart, compared with balanceAtEnd to show coins are
    // banked once.
    int balanceAfterRestart = 0;
    // Sounds recorded and limbs on stage when "event_player_died" was heard.
    size_t soundsAtDeath = 0;
    size_t limbsAtDeath = 0;
    size_t limbsAfterDeath = 0;
    std::vector<std::string> soundsAfterDeath;
};

// Counts the arena's direct children that are dzLimb.
size_t countLimbs(engine::Node* arena)
{
    size_t limbs = 0;
    for (engine::Node* child : arena->getChildren()) {
        limbs += dynamic_cast<dzLimb*>(child) ? 1 : 0;
    }
    return limbs;
}

} // namespace

// The game's own arcade manager, one owned card: the player is put on each
// barrel in turn, then dropped out of the arena.
class ArcadeRoundTest : public SceneTest {
protected:
    // The shield is marked bought before start, so the arcade manager begins with one owned card;
    // the catalogue states are reloaded after start.
    ArcadeRun playArcade()
    {
        ArcadeRun run;
        // Resetting the table lets the game's own arcade manager run instead of the fixture's test
        // managers.
        dzGameModeTable::reset();
        dzCardCatalogue* catalogue = dzCardCatalogue::getInstance();
        catalogue->findEntry("shield")->state = dzCardCatalogueEntry::Bought;
        dzGameScene* scene = start(kDzGameModeArcade);
        catalogue->loadStates();
        if (!scene) {
            ADD_FAILURE() << "the arcade round cannot start";
            return run;
        }
        auto* arcade = dynamic_cast<dzGmArcadeManager*>(scene->modeManager);
        if (!arcade) {
            ADD_FAILURE() << "the arcade round runs another manager";
            return run;
        }
        EXPECT_EQ(arcade->cardManager.ownedCards.size(), 1u);
        EXPECT_EQ(scene->getState(), kDzSceneStateCardSelection);

        // A grabbed barrel stays in the list while its burst plays.
        auto standingBarrel = [&]() -> dzBarrel* {
            for (dzPickup* pickup : scene->entityWorld.pickupsController.getBarrels()) {
                auto* barrel = static_cast<dzBarrel*>(pickup);
                if (!barrel->removed && !barrel->exploded && barrel->isVisible()) {
                    return barrel;
                }
            }
            return nullptr;
        };
        // Each barrel gets 120 frames to appear and 60 to be grabbed; any failure stops the loop
        // early.
        for (int grabbed = 1; grabbed <= 15; ++grabbed) {
            const bool standing = runner->runUntil([&] { return standingBarrel() != nullptr; }, 120);
            if (!standing) {
                ADD_FAILURE() << "no barrel after " << grabbed - 1;
                break;
            }
            runner->placePlayer(0, standingBarrel()->getPosition());
            if (!runner->runUntil([&] { return arcade->barrelsGrabbed == grabbed; }, 60)) {
                ADD_FAILURE() << "barrel " << grabbed << " not grabbed";
                break;
            }
            // Checking after 14 and after 15 shows the card comes with the fifteenth barrel.
            if (grabbed == 14) {
                run.cardAfterFourteen = arcade->cardManager.cardOnField != nullptr;
            }
        }
        run.cardAfterFifteen = arcade->cardManager.cardOnField != nullptr;
        EXPECT_EQ(scene->getState(), kDzSceneStatePlaying);
        // Let the coins of the last barrels land on the player.
        runner->runFrames(90);
        run.barrels = arcade->barrelsGrabbed;
        run.coins = arcade->coinsCollected;

        // Takes a snapshot of the sound count and limbs when the death event is dispatched, so
        // they can be compared with what comes after.
        auto* died = engine::EventListenerCustom::create("event_player_died", [&](engine::EventCustom*) {
            run.soundsAtDeath = runner->record().sounds.size();
            run.limbsAtDeath = countLimbs(scene->arenaRoot);
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(died, -1);
        gbxPlayer* player = scene->players.front();
        // y -60 lies below the arena, so the player falls out.
        runner->placePlayer(0, engine::Vec2(480.0f, -60.0f));
        runner->runUntil([&] { return scene->getState() == kDzSceneStateGameOver; }, 120);
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(died);
        run.state = scene->getState();
        run.deathCause = player->lastDeathCause;
        run.limbsAfterDeath = countLimbs(scene->arenaRoot);
        // Names of the sounds recorded after the death event.
        for (size_t i = run.soundsAtDeath; i < runner->record().sounds.size(); ++i) {
            run.soundsAfterDeath.push_back(runner->record().sounds[i].call.name);
        }
        run.highScore = dzGmArcadeManager::getHighScore();
        run.balanceAtEnd = getTotalCurrency();
        // The upload waits a second after the end.
        runner->runFrames(120);
        // Restart after the upload; the balance must not change.
        sendControl(kDzControlRestart, true);
        runner->runFrames(30);
        run.balanceAfterRestart = getTotalCurrency();
        // The record is copied out before the runner is reset.
        run.record = runner->record();
        runner.reset();
        return run;
    }
};

TEST_F(ArcadeRoundTest, BarrelsBringACardAndAFallEndsTheRunWithItsScoreAndCoinsKeptOnce)
{
    const ArcadeRun run = playArcade();
    EXPECT_FALSE(run.cardAfterFourteen);
    EXPECT_TRUE(run.cardAfterFifteen);
    EXPECT_EQ(run.barrels, 15);
    EXPECT_EQ(run.state, kDzSceneStateGameOver);
    EXPECT_EQ(run.deathCause, gbxPlayer::kCauseFellOut);
    EXPECT_EQ(run.highScore, 15);
    EXPECT_GT(run.coins, 0);
    EXPECT_EQ(run.balanceAtEnd, run.coins);
    EXPECT_EQ(run.balanceAfterRestart, run.balanceAtEnd) << "coins are banked once";

    // The death is heard first, then its sound plays and the gibs fly.
    EXPECT_EQ(run.limbsAtDeath, 0u);
    EXPECT_GT(run.limbsAfterDeath, 0u);
    const bool deathSound = std::any_of(run.soundsAfterDeath.begin(), run.soundsAfterDeath.end(),
        [](const std::string& path) { return path.find("/dead") != std::string::npos; });
    EXPECT_TRUE(deathSound);
    // The storefront record must hold an upload, and its value must be the high score of 15.
    const auto upload = std::find_if(run.record.storefront.begin(), run.record.storefront.end(),
        [](const steam::UserStats::Record& record) { return record.kind == steam::UserStats::Record::Kind::Upload; });
    ASSERT_NE(upload, run.record.storefront.end()) << "the high score goes up";
    EXPECT_EQ(upload->value, 15.0);
}

TEST_F(ArcadeRoundTest, TwoArcadeRunsWithOneSeedLeaveEqualRecords)
{
    // Each playArcade resets the table and starts a fresh round, so the two records can be
    // compared.
    const tvtest::RoundRecord first = playArcade().record;
    const tvtest::RoundRecord second = playArcade().record;
    ASSERT_FALSE(first.stepHashes.empty());
    EXPECT_EQ(first.stepHashes, second.stepHashes);
    EXPECT_TRUE(first == second);
}

TEST_F(ArcadeRoundTest, AStraightRocketKillsWithItsOwnCause)
{
    for (int32_t rocket : { static_cast<int32_t>(kDzTrapTypeRocket) }) {
        // Failures are tagged with the trap type.
        SCOPED_TRACE(rocket);
        dzGameModeTable::reset();
        dzGameScene* scene = start(kDzGameModeArcade);
        ASSERT_NE(scene, nullptr);
        auto* arcade = dynamic_cast<dzGmArcadeManager*>(scene->modeManager);
        ASSERT_NE(arcade, nullptr);
        ASSERT_TRUE(runner->runUntil([&] { return !scene->entityWorld.pickupsController.getBarrels().empty(); }, 60));
        runner->placePlayer(0, scene->entityWorld.pickupsController.getBarrels().front()->getPosition());
        ASSERT_TRUE(runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60));
        runner->spawnTrap(true, rocket, 0);
        // The player waits in each flying rocket's path.
        runner->runUntil(
            [&] {
                // In each polled frame the player is placed 60 units above the first rocket that
                // is flying and not exploded, until the game ends or 1200 frames pass.
                for (engine::Node* child : scene->arenaRoot->getChildren()) {
                    auto* flying = dynamic_cast<dzTrapPojectileRocket*>(child);
                    if (flying && !flying->exploded && flying->isFlying()) {
                        runner->placePlayer(0, flying->getPosition() + engine::Vec2(0.0f, 60.0f));
                        break;
                    }
                }
                return scene->getState() == kDzSceneStateGameOver;
            },
            1200);
        EXPECT_EQ(scene->getState(), kDzSceneStateGameOver);
        // The player's death cause is expected to equal the trap type value.
        EXPECT_EQ(scene->players.front()->lastDeathCause, rocket);
        runner.reset();
    }
}
