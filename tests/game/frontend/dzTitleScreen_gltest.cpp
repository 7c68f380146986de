/*
 * Tests the title screen in a running scene with the game's sound banks loaded. Each test shows a
 * title through show(), which adds it to the scene and runs one frame. The test then drives
 * frames, control or mouse input and checks the movie's frame, the prompt's colour, the recorded
 * audio calls and whether a main menu scene is incoming. The fixture counts keyOff cues in the
 * recorded calls, and it counts main menus through a factory installed in SetUp, so a repeated
 * exit can be shown to make only one menu.
 */
#include "game/frontend/dzTitleScreen.h"

#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/frontend/dzLoadingScene.h"
#include "game/ui/dzMenuScene.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using Kind = dzAudioCall::Kind;

// The title in the running scene with the game's sound banks loaded; the main
// menu it leads to has a plain screen whose creations are counted.
class dzTitleScreenTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        audio.loadBanks({ dzLoadingScene::kBankPaths.begin(), dzLoadingScene::kBankPaths.end() });
        // The factory captures the fixture, so every menu the main menu scene builds during a test
        // adds one to mainMenusMade.
        dzMainMenuScene::setMenuFactory([this]() -> dzMenuScene* {
            ++mainMenusMade;
            return dzMenuScene::create();
        });
    }

    dzTitleScreen* show()
    {
        dzTitleScreen* title = dzTitleScreen::create();
        EXPECT_NE(title, nullptr);
        _scene->addChild(title);
        frame();
        return title;
    }
    // Dereferences the movie, its LWF and the root movie without checks, so call it only while
    // getTitleMovie() is not null.
    const LWF::Movie& movie(dzTitleScreen* title) const { return *title->getTitleMovie()->getLWF()->rootMovie; }
    int cues() const
    {
        int count = 0;
        for (const dzAudioCall& call : audio.calls) {
            // Only Cue calls named keyOff count; every other kind or name adds zero.
            count += call.kind == Kind::Cue && call.name == "keyOff" ? 1 : 0;
        }
        return count;
    }
    // Frames until the movie's exit has raised its event, at most two seconds.
    void playTheExit()
    {
        // Stops at the first frame in which a main menu scene is incoming, so the caller's check
        // of incoming afterwards sees the transition if the exit came within the limit.
        for (int i = 0; i < 120 && !incoming<dzMainMenuScene>(); ++i) {
            frame();
        }
    }

    int mainMenusMade = 0;
};

TEST_F(dzTitleScreenTest, StartsTheMenuMusicOnceAndEndsTheSplashLoop)
{
    dzAudioManager::getInstance()->playLoop(dzLoadingScene::kSplashSound);
    // Clearing after the splash loop starts makes loopStarts and played count only what the title
    // itself does.
    audio.clear();
    dzTitleScreen* title = show();
    EXPECT_FALSE(dzAudioManager::getInstance()->isLoopPlaying(dzLoadingScene::kSplashSound));
    EXPECT_TRUE(dzAudioManager::getInstance()->isLoopPlaying(dzMainMenuScene::kMenuMusic));
    EXPECT_EQ(loopStarts(dzMainMenuScene::kMenuMusic), 1);
    EXPECT_NE(title->getTitleSoundHandle(), -1);
    EXPECT_EQ(audio.played(), std::vector<std::string> { dzTitleScreen::kTitleSound });

    // A second title (as after a round) finds the music playing and leaves it be.
    _scene->removeChild(title);
    show();
    EXPECT_EQ(loopStarts(dzMainMenuScene::kMenuMusic), 1);
}

TEST_F(dzTitleScreenTest, TheMovieIdlesUnderThePulsingPromptAndNotice)
{
    dzTitleScreen* title = show();
    ASSERT_NE(title->getTitleMovie(), nullptr);
    Label* prompt = nullptr;
    int texts = 0;
    for (Node* child : title->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            ++texts;
            EXPECT_EQ(label->getLocalZOrder(), 999);
            // Of the two labels, the one at y 115 is taken as the prompt.
            prompt = label->getPosition().y == 115.0f ? label : prompt;
        }
    }
    EXPECT_EQ(texts, 2);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getPosition().x, 569.0f);

    // Black, grey 200 two seconds in, black again a second later; the movie waits on frame 1.
    EXPECT_LT(prompt->getColor().r, 4);
    frames(120);
    EXPECT_NEAR(prompt->getColor().r, 200, 4);
    frames(60);
    EXPECT_NEAR(prompt->getColor().r, 0, 4);
    EXPECT_EQ(movie(title).currentFrame, 1);
}

TEST_F(dzTitleScreenTest, ThePictureDrawnWithoutBlendingLooksAsIfBlended)
{
    dzTitleScreen* title = show();
    Sprite* picture = nullptr;
    for (Node* child : title->getChildren()) {
        // Only the first child at z order 0 is tried; if it is not a Sprite the cast gives null,
        // and picture stays null for the later children.
        picture = picture == nullptr && child->getLocalZOrder() == 0 ? dynamic_cast<Sprite*>(child) : picture;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getBlendFunc(), BlendFunc::DISABLE);

    // Still frames, so the pulsing prompt is the same in both; the alpha read
    // back shows a texel of the picture that is not opaque.
    const auto window = []() {
        std::vector<unsigned char> pixels(960 * 640 * 4);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // Pausing freezes the pulsing prompt, so any pixel difference between the two reads can come
    // only from the picture's blend function.
    _director->pause();
    frame();
    const std::vector<unsigned char> unblended = window();
    picture->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    frame();
    // Equal buffers show that drawing with blending disabled gives the same pixels as
    // premultiplied alpha blending.
    EXPECT_TRUE(window() == unblended);
    _director->resume();
}

TEST_F(dzTitleScreenTest, OnlyAConfirmReleaseOrAMouseUpLeaves)
{
    struct Case {
        const char* name;
        std::function<void(tvtest::FrontEndTest*)> input;
        bool leaves;
    };
    const auto send = [](kDzControl control, bool pressed) {
        return [control, pressed](tvtest::FrontEndTest*) { dzInputDispatcher::dispatchControl(control, pressed, -1); };
    };
    const auto mouseUp = [](int button, Vec2 point) {
        return [button, point](tvtest::FrontEndTest*) {
            EventMouse event(EventMouse::MouseEventType::MOUSE_UP);
            event.setMouseButton(button);
            event.setCursorPosition(point.x, point.y);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        };
    };
    const Case cases[] = {
        { "confirm pressed", send(kDzControlConfirm, true), false },
        { "back released", send(kDzControlBack, false), false },
        { "right released", send(kDzControlMenuRight, false), false },
        { "confirm released", send(kDzControlConfirm, false), true },
        { "left button up in a corner", mouseUp(0, Vec2(3, 637)), true },
        { "right button up", mouseUp(1, Vec2(569, 320)), true },
    };
    for (const Case& c : cases) {
        audio.clear();
        dzTitleScreen* title = show();
        c.input(this);
        frame();
        // Leaving shows as the movie moving past frame 1, where it idles, together with exactly
        // one keyOff cue; the other inputs must do neither.
        EXPECT_EQ(movie(title).currentFrame > 1, c.leaves) << c.name;
        EXPECT_EQ(cues(), c.leaves ? 1 : 0) << c.name;
        // Removing the title and clearing the audio at the top of the loop gives each case a fresh
        // title and a cue count from zero.
        _scene->removeChild(title);
    }
}

TEST_F(dzTitleScreenTest, TheExitFadesToTheMainMenuOnceHoweverOftenItComes)
{
    dzTitleScreen* title = show();
    dzInputDispatcher::dispatchControl(kDzControlConfirm, false, -1);
    // A second release before the event jumps the movie back and cues again.
    frames(10);
    // The second release comes 10 frames later, before the movie raises its event, and cues again,
    // so two cues are counted.
    dzInputDispatcher::dispatchControl(kDzControlConfirm, false, -1);
    EXPECT_EQ(cues(), 2);
    playTheExit();
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<dzMainMenuScene>(&transition), nullptr);
    EXPECT_NE(dynamic_cast<TransitionFade*>(transition), nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), dzTitleScreen::kMainMenuFadeSeconds);
    EXPECT_EQ(mainMenusMade, 1);

    // The movie raising its event again during the fade changes nothing.
    title->getTitleMovie()->getLWF()->gotoAndPlayMovie("_root", 2);
    title->goToMainMenu();
    frames(40);
    EXPECT_EQ(mainMenusMade, 1);
    EXPECT_EQ(loopStarts(dzMainMenuScene::kMenuMusic), 1) << "the music runs on into the menu";
}

TEST_F(dzTitleScreenTest, WithoutItsMovieTheTitleLeavesOnInput)
{
    // The file at the movie's path holds only an empty object, which the title fails to load as
    // its movie and logs once.
    files.write(dzTitleScreen::kMovie, "{}");
    tvtest::LogCapture log;
    dzTitleScreen* title = show();
    EXPECT_EQ(title->getTitleMovie(), nullptr);
    EXPECT_EQ(log.count("the title movie"), 1);
    dzInputDispatcher::dispatchControl(kDzControlConfirm, false, -1);
    frame();
    EXPECT_NE(incoming<dzMainMenuScene>(), nullptr);
    EXPECT_EQ(mainMenusMade, 1);
}

} // namespace
