/*
 * Tests the pause board that a round pushes on a dzMenuSceneController over a plain host. It
 * covers the drop-in animation and sound, the input delay, when show-pool is enabled, leaving for
 * the arena hub, returning from settings without a second drop-in, and resume with no callback.
 * SetUp saves the global currentGameSetup and TearDown restores it, since open writes gameMode and
 * one test writes arena. open creates the board, counts its resume calls and runs one frame.
 * settle then runs enough frames for the board to rest and accept input.
 */
#include "game/frontend/dzMenuPause.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/dzGameSetup.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMenuCollection.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzLabelButton.h"
#include "tests/game/frontend/FrontEndTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// The board's sound event; boardSounds counts exact matches of it in the audio log.
constexpr const char* kBoardSound = "event:/Interface/menuBoard";

// The pause board pushed on a screen stack over a stand-in for the round, as
// the round's scene pushes it.
class dzMenuPauseTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        saved = currentGameSetup;
        host = Node::create();
        _scene->addChild(host);
        controller.init(host, 999);
    }
    void TearDown() override
    {
        controller.clear();
        // The controller is cleared before the global setup is restored and the base TearDown
        // runs.
        currentGameSetup = saved;
        FrontEndTest::TearDown();
    }

    void open(kDzGameMode mode = kDzGameModeArcade)
    {
        currentGameSetup.gameMode = mode;
        pause = dzMenuPause::create();
        ASSERT_NE(pause, nullptr);
        pause->setOnResume([this] { ++resumes; });
        controller.push(pause);
        frame();
    }
    // Past the fall, the bounce and the delay.
    void settle() { frames(static_cast<int>(dzMenuPause::kInputDelay * 60.0f) + 2); }
    int row() const { return pause->menu->currentCell ? pause->menu->currentCell->row : -1; }
    // This hides the base tap and sends a press and then a release straight to dzInputDispatcher.
    void tap(kDzControl control)
    {
        dzInputDispatcher::dispatchControl(control, true, -1);
        dzInputDispatcher::dispatchControl(control, false, -1);
    }
    int boardSounds() const
    {
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), kBoardSound));
    }

    dzGameSetup saved;
    Node* host = nullptr;
    dzMenuSceneController controller;
    dzMenuPause* pause = nullptr;
    int resumes = 0;
};

TEST_F(dzMenuPauseTest, BoardDropsInOnceWithItsSoundAndIgnoresControlsUntilItSettles)
{
    open();
    EXPECT_EQ(boardSounds(), 1);
    // The board begins above the visible area and falls into place.
    EXPECT_GT(pause->board->getPositionY(), 200.0f) << "starts above the screen";
    EXPECT_EQ(row(), 3) << "resume is current";

    // Down, Back and Confirm, plus 30 frames, all fall inside the input delay. The row, the resume
    // count and the disabled menu are unchanged.
    tap(kDzControlMenuDown);
    tap(kDzControlBack);
    tap(kDzControlConfirm);
    frames(30);
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(resumes, 0);
    EXPECT_FALSE(pause->menu->enabled);

    settle();
    EXPECT_TRUE(pause->menu->enabled);
    EXPECT_FLOAT_EQ(pause->board->getPositionY(), dzMenuPause::kRestY);
    // At rest the board's centre is 46 units (92 points) above the window centre.
    const Size& size = pause->board->getContentSize();
    EXPECT_NEAR(pause->board->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)).y, 412.0f, 0.5f);

    // Once the board has settled, Back and Confirm on resume each call the resume callback once.
    tap(kDzControlBack);
    EXPECT_EQ(resumes, 1) << "back answers as resume";
    tap(kDzControlConfirm);
    EXPECT_EQ(resumes, 2);
}

TEST_F(dzMenuPauseTest, ShowPoolIsEnabledOnlyInAnArcadeRoundWithBoughtCards)
{
    struct Case {
        kDzGameMode mode;
        bool bought;
        bool poolToShow;
    };
    const Case cases[] = {
        { kDzGameModeArcade, false, false },
        { kDzGameModeArcade, true, true },
        { kDzGameModeCampaign, true, false },
        { kDzGameModeVersus, true, false },
        { kDzGameModeCoop, true, false },
    };
    // The card catalogue is a shared singleton, so every entry's state is saved here and written
    // back after the loop.
    std::vector<dzCardCatalogueEntry*> entries = dzCardCatalogue::getInstance()->getAllEntries();
    std::vector<int32_t> states;
    for (dzCardCatalogueEntry* entry : entries) {
        states.push_back(entry->state);
    }
    for (const Case& c : cases) {
        for (dzCardCatalogueEntry* entry : entries) {
            entry->state = c.bought ? dzCardCatalogueEntry::Bought : dzCardCatalogueEntry::Available;
        }
        // Each case opens a new board on an empty stack, so a count of 2 after Confirm means the
        // board plus the collection.
        controller.clear();
        open(c.mode);
        EXPECT_EQ(dzMenuPause::hasPoolToShow(), c.poolToShow) << c.mode;
        EXPECT_EQ(pause->showPoolButton->isDisabled(), !c.poolToShow) << c.mode;
        settle();
        // Rows count down from resume at 3 to settings at 2, show-pool at 1 and main menu at 0.
        // Two Downs stop on show-pool when it is enabled. When it is disabled they pass over it to
        // 0.
        tap(kDzControlMenuDown);
        tap(kDzControlMenuDown);
        // A disabled show-pool is skipped on the way to main menu.
        EXPECT_EQ(row(), c.poolToShow ? 1 : 0) << c.mode;
        if (c.poolToShow) {
            tap(kDzControlConfirm);
            EXPECT_NE(dynamic_cast<dzMenuCollection*>(controller.top()), nullptr) << "the collection is pushed";
            EXPECT_EQ(controller.count(), 2u);
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->state = states[i];
    }
}

TEST_F(dzMenuPauseTest, MainMenuLeavesForTheHubOnTheRoundsArenaAndMode)
{
    struct Case {
        kDzGameMode mode;
        int32_t arena;
        int32_t modeIndex;
    };
    // The hub's mode index follows the round's mode: arcade 0, campaign 1, versus and co-op 2. The
    // arena is passed on unchanged from currentGameSetup.arena.
    const Case cases[] = {
        { kDzGameModeArcade, 0, 0 },
        { kDzGameModeCampaign, 2, 1 },
        { kDzGameModeVersus, 1, 2 },
        { kDzGameModeCoop, 1, 2 },
    };
    for (const Case& c : cases) {
        currentGameSetup.arena = c.arena;
        controller.clear();
        open(c.mode);
        settle();
        // The main-menu handler is called directly with a null sender instead of through
        // navigation.
        pause->onMainMenu(nullptr);
        frame();
        TransitionScene* transition = nullptr;
        auto* hub = incoming<dzArenaSelectScene>(&transition);
        ASSERT_NE(hub, nullptr) << c.mode;
        EXPECT_NE(dynamic_cast<TransitionFade*>(transition), nullptr);
        EXPECT_FLOAT_EQ(transition->getDuration(), dzMenuPause::kHubFadeSeconds);
        EXPECT_EQ(hub->getArena(), c.arena);
        EXPECT_EQ(hub->getModeIndex(), c.modeIndex) << c.mode;
        EXPECT_TRUE(hub->isReturning());
        EXPECT_EQ(resumes, 0) << "nothing resumes on the way out";
        // Back to the round's scene for the next case.
        _director->replaceScene(_scene);
        frames(2);
    }
}

TEST_F(dzMenuPauseTest, SettingsComeBackToTheBoardAtRestWithoutASecondDropIn)
{
    open();
    settle();
    // One Down from resume at row 3 selects settings at row 2.
    tap(kDzControlMenuDown);
    tap(kDzControlConfirm);
    ASSERT_EQ(controller.count(), 2u);
    auto* settings = dynamic_cast<dzMenuSettings*>(controller.top());
    ASSERT_NE(settings, nullptr);
    // While settings covers it, the board is not running.
    EXPECT_FALSE(pause->isRunning()) << "covered";
    frames(60);

    tap(kDzControlBack);
    ASSERT_EQ(controller.count(), 1u);
    EXPECT_EQ(controller.top(), pause);
    EXPECT_TRUE(pause->isRunning());
    frame();
    // On its return the board is already at rest, with no actions running, and it takes input at
    // once. The sound count still at 1 shows that the drop-in was not played again.
    EXPECT_FLOAT_EQ(pause->board->getPositionY(), dzMenuPause::kRestY);
    EXPECT_EQ(pause->board->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(pause->menu->enabled);
    EXPECT_EQ(boardSounds(), 1);
    EXPECT_EQ(row(), 2) << "settings stays current";
    EXPECT_EQ(resumes, 0);
}

TEST_F(dzMenuPauseTest, ResumeWithoutACallbackDoesNothing)
{
    open();
    pause->setOnResume(nullptr);
    settle();
    tap(kDzControlConfirm);
    // Confirm on resume with no callback leaves the board on the stack, and nothing is popped.
    EXPECT_EQ(controller.count(), 1u);
}

} // namespace
