// The campaign's first intro conversation, drawn: typed, a page completed and
// turned by confirm, the round paused and resumed by confirm without the talk
// moving on, and finished into play. Pixel probes find the speech bubble by
// its colour; with TOVSHOLT_SCREENSHOT_DIR set the steps are written there as
// PNG files.

#include "game/round/dzGameScene.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/window/DesignResolution.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/frontend/dzCmdLabel.h"
#include "game/frontend/dzDirectorNode.h"
#include "game/frontend/dzDirectorSprite.h"
#include "game/frontend/dzMenuPause.h"
#include "game/ui/widgets/dzImageButton.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/ChallengeRoundSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/ScreenGeometry.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The generated sheet's bubble colour.
constexpr tvtest::Rgba kBubble = tvtest::rgba(resgen::kCream);

class ConversationRoundTest : public tvtest::InEnglish<tvtest::ChallengeRoundTest> {
protected:
    dzDirectorNode* directorOf(dzGameScene* scene) const
    {
        for (engine::Node* child : scene->arenaRoot->getChildren()) {
            if (auto* director = dynamic_cast<dzDirectorNode*>(child)) {
                return director;
            }
        }
        return nullptr;
    }
    void tap(kDzControl control)
    {
        dzInputDispatcher::dispatchControl(control, true, 0);
        dzInputDispatcher::dispatchControl(control, false, 0);
        runner->runFrames(1);
    }
    // The bubble's colour at its right edge, halfway up its middle, where
    // neither text nor button nor director reach.
    bool bubbleShows(dzDirectorNode* director, const char* screenshot) const
    {
        EXPECT_TRUE(tvtest::saveScreenshot(screenshot, 960, 640));
        const dzSpeechBubble* bubble = director->bubble;
        const float middle = bubble->middle->getPositionY() + bubble->height * 0.5f;
        // The 960-pixel window shows the middle of the wider stage.
        const float hidden = (engine::Director::getInstance()->getWinSize().width - 960.0f) * 0.5f;
        const engine::Vec2 probe
            = bubble->convertToWorldSpace(engine::Vec2(156.0f, middle)) - engine::Vec2(hidden, 0.0f);
        const tvtest::Rgba seen = tvtest::pixelAt(static_cast<int>(probe.x), static_cast<int>(probe.y));
        EXPECT_TRUE(tvtest::near(seen, kBubble, 3))
            << screenshot << ": " << int(seen[0]) << "," << int(seen[1]) << "," << int(seen[2]) << " at "
            << probe.x << "," << probe.y;
        return tvtest::near(seen, kBubble, 3);
    }
};

TEST_F(ConversationRoundTest, TheFirstIntroIsTypedTurnedPausedAndFinished)
{
    dzGameScene* scene = startChallenge(0, 1, false);
    ASSERT_NE(scene, nullptr);
    dzDirectorNode* director = directorOf(scene);
    ASSERT_NE(director, nullptr);
    dzCmdLabel* label = director->cmdLabel;

    runner->runFrames(20);
    EXPECT_GT(label->shownLetters, 3);
    EXPECT_FALSE(label->lineFinished);
    EXPECT_TRUE(director->directorSprite->talking);
    EXPECT_TRUE(bubbleShows(director, "conversation_typing.png"));

    // Confirm completes the page, the next confirm turns it.
    tap(kDzControlConfirm);
    EXPECT_TRUE(label->lineFinished);
    EXPECT_FALSE(director->directorSprite->talking);
    EXPECT_TRUE(bubbleShows(director, "conversation_page_shown.png"));
    const int firstHeight = director->bubble->height;
    tap(kDzControlConfirm);
    ASSERT_EQ(label->currentLine, 1);
    EXPECT_EQ(label->getString(), "Ladies and gentlemen, barrels!");
    EXPECT_LE(director->bubble->height, firstHeight);
    runner->runFrames(6);
    const int typed = label->shownLetters;

    // Paused: typing stops; the confirm that resumes does not advance.
    tap(kDzControlPause);
    ASSERT_TRUE(scene->isPaused());
    EXPECT_TRUE(director->inputBlocked);
    // The pause board drops in over the bubble; its resume takes confirm once it has settled.
    runner->runFrames(static_cast<int>(dzMenuPause::kInputDelay * 60.0f) + 2);
    EXPECT_EQ(label->shownLetters, typed);
    tap(kDzControlConfirm);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(label->currentLine, 1);
    EXPECT_FALSE(label->lineFinished);
    runner->runFrames(10);
    EXPECT_FALSE(director->inputBlocked);
    EXPECT_GT(label->shownLetters, typed);

    // The rest: each page completed and turned; the last confirm ends the talk.
    director->retain();
    for (int presses = 0; presses < 10 && !director->finished; ++presses) {
        tap(kDzControlConfirm);
    }
    EXPECT_TRUE(director->finished);
    EXPECT_EQ(director->getParent(), nullptr);
    director->release();
    EXPECT_EQ(directorOf(scene), nullptr);
    EXPECT_TRUE(runner->runUntil([&] { return scene->getState() == kDzSceneStatePlaying; }, 30));
}

using tvtest::describe;
using tvtest::worldBox;

// Boxes of the talk count as inside up to rounding only.
constexpr float kSlack = 1e-3f;

// Every campaign challenge's introduction, page by page: the bubble's three
// pieces and the continue button lie inside the part of the stage every
// window shows. Where the whole talk fits at the usual place above the start
// position the director stands there; elsewhere it is moved only as far as
// the talk needs, so the talk then touches the edge it was kept from.
TEST_F(ConversationRoundTest, EveryChallengesTalkStaysOnScreen)
{
    for (int arena = 0; arena < 3; ++arena) {
        for (uint16_t number = 1; number <= 10; ++number) {
            SCOPED_TRACE(testing::Message() << "challenge " << number << " of arena " << arena);
            dzGameScene* scene = startChallenge(arena, number, false);
            ASSERT_NE(scene, nullptr);
            dzDirectorNode* director = directorOf(scene);
            ASSERT_NE(director, nullptr);
            const engine::Rect visible = engine::DesignResolutionLayout::alwaysVisibleRect(
                engine::Director::getInstance()->getWinSize());
            const engine::Vec2 placed = director->getPosition();

            director->retain();
            engine::Rect talk = worldBox(director->continueButton->sprite);
            for (int presses = 0; presses < 20 && !director->finished; ++presses) {
                const dzSpeechBubble* bubble = director->bubble;
                for (const engine::Node* piece : { static_cast<const engine::Node*>(bubble->top),
                         static_cast<const engine::Node*>(bubble->middle),
                         static_cast<const engine::Node*>(bubble->bottom),
                         static_cast<const engine::Node*>(director->continueButton->sprite) }) {
                    EXPECT_TRUE(tvtest::inside(worldBox(piece), visible, kSlack))
                        << "page " << director->cmdLabel->currentLine << ": " << describe(worldBox(piece));
                    talk = talk.unionWithRect(worldBox(piece));
                }
                tap(kDzControlConfirm);
            }
            EXPECT_TRUE(director->finished);
            director->release();

            const engine::Vec2 usual = scene->modeManager->getStartPosition() + engine::Vec2(1.0f, 47.5f);
            const engine::Vec2 moved = placed - usual;
            const engine::Rect talkAtUsual(
                talk.origin.x - moved.x, talk.origin.y - moved.y, talk.size.width, talk.size.height);
            if (tvtest::inside(talkAtUsual, visible, kSlack)) {
                EXPECT_TRUE(placed.equals(usual))
                    << placed.x << "," << placed.y << " not " << usual.x << "," << usual.y;
                continue;
            }
            EXPECT_TRUE(moved.y <= 0.0f) << "the director only moves down";
            EXPECT_TRUE(moved.y == 0.0f || std::fabs(talk.getMaxY() - visible.getMaxY()) < 0.01f)
                << describe(talk) << " moved " << moved.y;
            EXPECT_TRUE(moved.x == 0.0f || std::fabs(talk.getMinX() - visible.getMinX()) < 0.01f
                || std::fabs(talk.getMaxX() - visible.getMaxX()) < 0.01f)
                << describe(talk) << " moved " << moved.x;
        }
    }
}

} // namespace
