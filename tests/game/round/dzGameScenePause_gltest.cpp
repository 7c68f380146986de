// The real pause board over a round of the game's scene, driven by controls
// as the input dispatcher sends them, frame by frame.
#include "game/round/dzGameScene.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/frontend/dzMenuPause.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzLabelButton.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tvtest {
namespace {

// Drives the pause board with single control taps and reads its current row and the recorded
// drop-in sounds between them.
class PauseBoardTest : public SceneTest {
protected:
    // Sends a press and its release without running a frame, so any check made right after sees
    // only what dispatching the control did.
    static void tap(kDzControl control)
    {
        sendControl(control, true, -1);
        sendControl(control, false, -1);
    }
    // Gives -1 when the menu has no current cell.
    int row(dzMenuPause* pause) const
    {
        return pause->menu->currentCell ? pause->menu->currentCell->row : -1;
    }
    // Counts the Play calls of the board's drop-in sound so far, which shows whether the board
    // dropped in again.
    int boardSounds() const
    {
        const std::vector<RecordedSound>& sounds = runner->record().sounds;
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const RecordedSound& sound) {
            return sound.call.kind == dzAudioCall::Kind::Play
                && sound.call.name == "event:/Interface/menuBoard";
        }));
    }
    // The board's input delay in seconds at 60 frames a second, truncated, plus two frames; a 0.5
    // s delay would give 32 frames.
    static constexpr int kSettleFrames = static_cast<int>(dzMenuPause::kInputDelay * 60.0f) + 2;
};

TEST_F(PauseBoardTest, CampaignRoundPausesSkipsShowPoolComesBackFromSettingsAndResumesOnBack)
{
    dzGameScene* scene = start(kDzGameModeCampaign);
    ASSERT_NE(scene, nullptr);
    tap(kDzControlPause);
    frame();
    ASSERT_TRUE(scene->isPaused());
    auto* pause = dynamic_cast<dzMenuPause*>(scene->menuController.top());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(boardSounds(), 1);

    // Controls during the drop-in are ignored.
    tap(kDzControlMenuDown);
    tap(kDzControlBack);
    frames(20);
    tap(kDzControlConfirm);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(row(pause), 3);

    frames(kSettleFrames);
    EXPECT_TRUE(pause->showPoolButton->isDisabled());
    tap(kDzControlMenuDown);
    EXPECT_EQ(row(pause), 2);
    // From row 2 one step down lands on row 0, passing over the disabled show-pool button.
    tap(kDzControlMenuDown);
    EXPECT_EQ(row(pause), 0) << "show-pool is skipped";
    tap(kDzControlMenuUp);
    EXPECT_EQ(row(pause), 2);

    tap(kDzControlConfirm);
    ASSERT_EQ(scene->menuController.count(), 2u);
    EXPECT_NE(dynamic_cast<dzMenuSettings*>(scene->menuController.top()), nullptr);
    frames(kSettleFrames);
    tap(kDzControlBack);
    frame();
    ASSERT_EQ(scene->menuController.top(), pause);
    EXPECT_FLOAT_EQ(pause->board->getPositionY(), dzMenuPause::kRestY);
    EXPECT_TRUE(pause->menu->enabled);
    EXPECT_EQ(boardSounds(), 1) << "no second drop-in";
    EXPECT_TRUE(scene->isPaused());

    // The step count rises over two frames only after Back resumes the round.
    const int64_t steps = scene->getStepCount();
    tap(kDzControlBack);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->menuController.count(), 0u);
    frames(2);
    EXPECT_GT(scene->getStepCount(), steps);
}

} // namespace
} // namespace tvtest
