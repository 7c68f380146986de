/*
 * Tests each act's cut scene on a running stage. show builds an act and puts it on a fresh scene.
 * holdMovie pauses the movie so that updateAt can set the movie's root frame and run one update,
 * which makes subtitle, sound and ending checks exact to the frame at 60 frames per second. The
 * tests cover subtitle cues read from an SRT file, keeping the sound within 300 ms of the movie,
 * pausing in the background, skipping, and which scene an act leads to. That includes the cases
 * where its movie, subtitles, sound or challenge cannot be found. Transitions are read back
 * through incoming, with their duration.
 */
#include "game/frontend/dzCutScene.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventMouse.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzCreditsScene.h"
#include "game/frontend/dzSceneChange.h"
#include "game/frontend/dzStartGame.h"
#include "platform/fmod/EventInstance.h"
#include "tests/game/frontend/CampaignTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace engine;

// Act 0's subtitle file. Tests override it with files.write before the act is built.
constexpr const char* kActOneSubtitles = "cutscenes/TVL_cutscenes_subtitles_act_one.srt";
// The event that act 0's sound loop starts under. It can only start once the cut-scene banks are
// loaded.
constexpr const char* kActOneSound = "event:/CutScenes/cutSceneActOne";

class dzCutSceneTest : public tvtest::CampaignTest {
protected:
    // The act on stage without a transition.
    dzCutScene* show(int act)
    {
        // The act is kept in cutScene for the helpers. A null result is returned early so callers
        // can stop on their ASSERT.
        cutScene = dzCutScene::create(act);
        EXPECT_NE(cutScene, nullptr);
        if (!cutScene) {
            return nullptr;
        }
        Scene* scene = Scene::create();
        scene->addChild(cutScene);
        _director->replaceScene(scene);
        frame();
        return cutScene;
    }
    // The act's clock held, then moved to each frame in turn by one update.
    void holdMovie() { cutScene->movie->pause(); }
    void updateAt(int movieFrame)
    {
        // The frame is set directly and update gets a dt of 0, so only the chosen frame, not
        // elapsed time, decides what the update does.
        cutScene->movie->getLWF()->rootMovie->currentFrame = movieFrame;
        cutScene->update(0.0f);
    }
    // The skip prompt is found by its tag. An opacity of 0 means it is hidden.
    Node* prompt() const { return cutScene->getChildByTag(dzCutScene::kSkipPromptTag); }
    // Only releases are sent, since skipping reacts to releases (a press alone shows nothing).
    void release(kDzControl control) { dzInputDispatcher::dispatchControl(control, false, -1); }
    void mouseUp() { tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_UP, Vec2(500, 300)); }
    void send(const char* name)
    {
        // A custom event with the given name, dispatched at once to the act's listeners.
        EventCustom event(name);
        _director->getEventDispatcher()->dispatchEvent(&event);
    }
    // The transition the act has started, with the layer it brings in.
    template <typename Layer> Layer* ledTo(float seconds)
    {
        TransitionScene* transition = nullptr;
        Layer* layer = incoming<Layer>(&transition);
        EXPECT_NE(transition, nullptr);
        if (transition) {
            EXPECT_FLOAT_EQ(transition->getDuration(), seconds);
        }
        return layer;
    }
    // Without these banks the act's sound event does not start and soundInstance stays null.
    void loadCutSceneSounds() { audio.loadBanks({ "media/Master Bank.bank", "media/Cutscenes.bank" }); }

    dzCutScene* cutScene = nullptr;
};

TEST_F(dzCutSceneTest, SubtitlesFollowTheMoviesFramesCueByCue)
{
    files.write(kActOneSubtitles,
        "1\n0:00:01,000 --> 0:00:03,000\nline_one\n\n2\n0:00:05,000 --> 0:00:06,000\nline_two\nsecond line\n");
    ASSERT_NE(show(0), nullptr);
    holdMovie();
    struct Step {
        int frame;
        bool visible;
        const char* text;
    };
    // Before the first cue the label is visible but empty. A cue stays shown past its own end
    // until the next one starts (line_one still shows at 299). Only the last cue's end, frame 360,
    // hides the label. Cue 2 shows only its first text line. The keys appear as written.
    const Step steps[] = {
        { 59, true, "" },
        { 60, true, "line_one" },
        { 180, true, "line_one" },
        { 299, true, "line_one" },
        { 300, true, "line_two" },
        { 360, true, "line_two" },
        { 361, false, "line_two" },
        { 400, false, "line_two" },
    };
    for (const Step& step : steps) {
        updateAt(step.frame);
        EXPECT_EQ(cutScene->subtitleLabel->isVisible(), step.visible) << "frame " << step.frame;
        EXPECT_EQ(cutScene->subtitleLabel->getString(), step.text) << "frame " << step.frame;
    }
}

// Every cue of every act, in every language, stands in the floor band the
// movies keep plain (the lowest 96 points) and inside the visible 960 points,
// wrapped to at most two lines, in capitals at least 20 points high.
TEST_F(dzCutSceneTest, EveryCueFitsTheFloorBandInLargeLetters)
{
    for (const char* language : { "en", "de", "es", "fr", "ru" }) {
        // The language changes the table that getText reads, so each language's wrapping is
        // measured.
        dzLocalization::getInstance()->setLanguage(language);
        for (int act = 0; act <= dzCutScene::kLastAct; ++act) {
            SCOPED_TRACE(testing::Message() << language << " act " << act);
            ASSERT_NE(show(act), nullptr);
            holdMovie();
            Label* label = cutScene->subtitleLabel;
            ASSERT_NE(label, nullptr);
            // Every act must have at least one cue in every language.
            ASSERT_FALSE(cutScene->subtitles.empty());
            for (const dzSubtitle& cue : cutScene->subtitles) {
                // The first update passes the cue before, the second shows this one.
                updateAt(cue.startMs * 60 / 1000 + 1);
                updateAt(cue.startMs * 60 / 1000 + 1);
                ASSERT_EQ(label->getString(), dzLocalization::getInstance()->getText(cue.textKey));
                const Rect box = label->getBoundingBox();
                EXPECT_GE(box.getMinY(), 0.0f) << cue.textKey;
                EXPECT_LE(box.getMaxY(), 96.0f) << cue.textKey;
                // The band from 89 to 1049 is the 960 visible points.
                EXPECT_GE(box.getMinX(), 89.0f) << cue.textKey;
                EXPECT_LE(box.getMaxX(), 1049.0f) << cue.textKey;
                EXPECT_LE(label->getStringNumLines(), 2) << cue.textKey;
                // Every cue begins with a capital letter.
                const Sprite* first = label->getLetter(0);
                ASSERT_NE(first, nullptr) << cue.textKey;
                // The first letter's height is scaled by the label's own scale, so a shrunk label
                // fails here.
                EXPECT_GE(first->getContentSize().height * label->getScaleY(), 20.0f) << cue.textKey;
            }
        }
    }
}

TEST_F(dzCutSceneTest, ASubtitleFileWithoutCuesTurnsTheSubtitlesOffAndTheActPlaysOn)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The malformed case has a one-dash arrow and times without milliseconds, so it yields no cue,
    // just as the empty file does.
    for (const Case& c : { Case { "empty", "" }, Case { "malformed", "1\n0:00:01 -> 0:00:02\nkey\n" } }) {
        files.write(kActOneSubtitles, c.text);
        tvtest::LogCapture log;
        ASSERT_NE(show(0), nullptr);
        EXPECT_FALSE(cutScene->subtitlesActive) << c.name;
        // Each case logs that the file has no cue.
        EXPECT_GE(log.count("has no cue"), 1) << c.name;
        // Ninety frames is 1.5 s, past the second where that cue would start.
        frames(90);
        EXPECT_FALSE(cutScene->subtitleLabel->isVisible()) << c.name;
        EXPECT_GT(cutScene->lastFrame, 60) << c.name << ": the movie plays on";
    }

    // A missing file: the act's movie alone, without the generated resources.
    const std::filesystem::path movie = "cutscenes/TVL_cutscenes_act_one.lwfdata";
    // The act's movie is copied alone into a folder that becomes the only search path, so its
    // subtitle file is not found.
    std::filesystem::create_directories(store.path() / "only" / "cutscenes");
    std::filesystem::copy(std::filesystem::path(TOVSHOLT_RESOURCES_DIR) / movie, store.path() / "only" / movie);
    FileUtils::getInstance()->setSearchPaths({ (store.path() / "only").string() + "/" });
    ASSERT_NE(show(0), nullptr);
    ASSERT_NE(cutScene->movie, nullptr);
    EXPECT_FALSE(cutScene->subtitlesActive);
    frames(10);
    // The movie still advances without subtitles.
    EXPECT_GT(cutScene->lastFrame, 0);
}

TEST_F(dzCutSceneTest, TheSoundIsSetBackToTheMoviesTimeWhenItDriftsBeyond300Ms)
{
    loadCutSceneSounds();
    ASSERT_NE(show(0), nullptr);
    EXPECT_EQ(loopStarts(kActOneSound), 1);
    ASSERT_NE(cutScene->soundInstance, nullptr);
    holdMovie();
    struct Case {
        int position;
        int afterwards;
    };
    // Frame 30 is 500 ms.
    int frameNumber = 30;
    // At frame 30 the movie is at 500 ms. Positions 199 and 801 are 301 ms off and get reset to
    // 500. Positions 200 and 800 are exactly 300 ms off and are kept, so only a drift of more than
    // 300 ms resets the sound.
    for (const Case& c : { Case { 199, 500 }, Case { 200, 200 }, Case { 801, 500 }, Case { 800, 800 } }) {
        cutScene->soundInstance->setTimelinePosition(c.position);
        updateAt(frameNumber);
        int position = -1;
        cutScene->soundInstance->getTimelinePosition(&position);
        EXPECT_EQ(position, c.afterwards) << "from " << c.position;
    }
}

TEST_F(dzCutSceneTest, WithoutASoundInstanceTheMovieKeepsTheTimeAndStillPauses)
{
    // No banks: the act's event does not start.
    tvtest::LogCapture log;
    ASSERT_NE(show(1), nullptr);
    // Sound is allowed by the settings, yet no instance exists, so the movie has to keep its own
    // time.
    EXPECT_TRUE(cutScene->soundEnabled);
    EXPECT_EQ(cutScene->soundInstance, nullptr);
    EXPECT_GE(log.count("did not start"), 1);
    frames(30);
    const int played = cutScene->lastFrame;
    // Thirty frames advances the movie more than 20 frames on its own clock.
    EXPECT_GT(played, 20);

    send("event_app_did_enter_background");
    EXPECT_TRUE(cutScene->backgroundPaused);
    frames(30);
    // While the app is in the background the movie's frame does not move.
    EXPECT_EQ(cutScene->lastFrame, played);
    send("event_app_will_enter_foreground");
    frames(30);
    // After the foreground event the movie runs on from where it stopped.
    EXPECT_GT(cutScene->lastFrame, played + 20);
}

TEST_F(dzCutSceneTest, TheBackgroundPausesMovieAndSoundTogether)
{
    loadCutSceneSounds();
    ASSERT_NE(show(0), nullptr);
    ASSERT_NE(cutScene->soundInstance, nullptr);
    send("event_app_did_enter_background");
    // A second background event before the foreground one still needs only one foreground event to
    // unpause the sound.
    send("event_app_did_enter_background");
    bool paused = false;
    cutScene->soundInstance->getPaused(&paused);
    EXPECT_TRUE(paused);
    send("event_app_will_enter_foreground");
    cutScene->soundInstance->getPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST_F(dzCutSceneTest, SoundOffInTheSettingsStartsNoLoop)
{
    loadCutSceneSounds();
    dzSettingsFile* defaults = dzSettingsManager::getInstance()->getFile("defaults.sav");
    // With both music and effects off, the act starts no loop and keeps no instance.
    defaults->setBool("musicOn", false);
    defaults->setBool("sfxOn", false);
    ASSERT_NE(show(0), nullptr);
    EXPECT_FALSE(cutScene->soundEnabled);
    EXPECT_EQ(loopStarts(kActOneSound), 0);
    EXPECT_EQ(cutScene->soundInstance, nullptr);
    // Either one on keeps the sound.
    defaults->setBool("sfxOn", true);
    // Showing the act again reads the settings again.
    ASSERT_NE(show(0), nullptr);
    EXPECT_EQ(loopStarts(kActOneSound), 1);
}

TEST_F(dzCutSceneTest, SkippingWaitsTwoSecondsThenTheFirstReleaseShowsThePromptAndConfirmSkips)
{
    loadCutSceneSounds();
    ASSERT_NE(show(0), nullptr);
    EXPECT_TRUE(dzAudioManager::getInstance()->isLoopPlaying(kActOneSound));
    // No input in the first 2.0 s.
    frames(110);
    release(kDzControlConfirm);
    mouseUp();
    EXPECT_EQ(prompt()->getOpacity(), 0);
    EXPECT_FALSE(cutScene->finished);
    // Twelve more frames makes 122, just past the 120 frames of the 2.0 s wait.
    frames(12);

    // A press shows nothing; the first release fades the prompt in.
    dzInputDispatcher::dispatchControl(kDzControlJump, true, -1);
    frame();
    EXPECT_EQ(prompt()->getOpacity(), 0);
    release(kDzControlJump);
    // After ten frames the prompt is partway through its fade, strictly between 0 and 255.
    frames(10);
    EXPECT_GT(prompt()->getOpacity(), 0);
    EXPECT_LT(prompt()->getOpacity(), 255);
    release(kDzControlConfirm);
    EXPECT_FALSE(cutScene->finished) << "confirm during the fade does not skip";
    // After 25 frames in all, the fade has reached full opacity.
    frames(15);
    ASSERT_EQ(prompt()->getOpacity(), 255);
    release(kDzControlBack);
    EXPECT_FALSE(cutScene->finished) << "only confirm skips";
    release(kDzControlConfirm);
    EXPECT_TRUE(cutScene->finished);
    frame();
    EXPECT_NE(ledTo<dzGameScene>(dzCutScene::kRoundFadeSeconds), nullptr);
    // Act 0 leads into the campaign in arena 0 with challenge 1.
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeCampaign);
    EXPECT_EQ(currentGameSetup.arena, 0);
    EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 1);
    // Finishing stops the act's sound loop.
    EXPECT_FALSE(dzAudioManager::getInstance()->isLoopPlaying(kActOneSound));
}

TEST_F(dzCutSceneTest, AMouseReleaseSkipsAtOnceAfterTwoSeconds)
{
    ASSERT_NE(show(2), nullptr);
    // At 122 frames the two-second wait is over, and a mouse release skips without waiting for the
    // prompt.
    frames(122);
    mouseUp();
    EXPECT_TRUE(cutScene->finished);
    frame();
    EXPECT_NE(ledTo<dzGameScene>(dzCutScene::kRoundFadeSeconds), nullptr);
    EXPECT_EQ(currentGameSetup.arena, 2);
}

TEST_F(dzCutSceneTest, TheLastFrameEndsTheActInItsArenaOrTheCredits)
{
    struct Case {
        int act;
        float seconds;
        bool credits;
    };
    // Act 1 fades into its arena over 0.2 s. Act 3 fades into the credits over 2.0 s.
    for (const Case& c : { Case { 1, 0.2f, false }, Case { 3, 2.0f, true } }) {
        ASSERT_NE(show(c.act), nullptr);
        holdMovie();
        updateAt(10);
        EXPECT_FALSE(cutScene->finished);
        // Reaching the movie's total frame count ends the act.
        updateAt(cutScene->movie->getLWF()->rootMovie->totalFrames);
        EXPECT_TRUE(cutScene->finished);
        // Finishing hides the movie.
        EXPECT_FALSE(cutScene->movie->isVisible());
        frame();
        if (c.credits) {
            EXPECT_NE(ledTo<dzCreditsScene>(c.seconds), nullptr);
        } else {
            EXPECT_NE(ledTo<dzGameScene>(c.seconds), nullptr);
            EXPECT_EQ(currentGameSetup.arena, c.act);
        }
        // These 130 frames let the transition end before the next act is shown.
        frames(130);
    }
    // A jump back to an earlier frame ends the act too.
    ASSERT_NE(show(0), nullptr);
    holdMovie();
    // Going from frame 100 back to 99 counts as the movie having wrapped around, so the act
    // finishes.
    updateAt(100);
    updateAt(99);
    EXPECT_TRUE(cutScene->finished);
}

TEST_F(dzCutSceneTest, AnActWithoutItsMovieOrOutsideTheFourLeadsOnAtOnce)
{
    // A file that is not a movie, written where act 0's movie is looked up.
    files.write("cutscenes/TVL_cutscenes_act_one.lwfdata/TVL_cutscenes_act_one.lwf", "not a movie");
    {
        tvtest::LogCapture log;
        ASSERT_NE(show(0), nullptr);
        EXPECT_EQ(cutScene->movie, nullptr);
        EXPECT_GE(log.count("cannot be loaded"), 1);
        frame();
        // Even without its movie, act 0 leads into its round with challenge 1.
        EXPECT_NE(ledTo<dzGameScene>(dzCutScene::kRoundFadeSeconds), nullptr);
        EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 1);
        frames(20);
    }
    // Acts -1 and 4 lie outside the acts shown, so each logs once and goes back to the hub. The
    // hub keeps the arena set here, 1.
    for (int act : { -1, 4 }) {
        tvtest::LogCapture log;
        currentGameSetup.arena = 1;
        ASSERT_NE(show(act), nullptr);
        EXPECT_EQ(log.count("there is no act"), 1);
        frame();
        auto* hub = ledTo<dzArenaSelectScene>(dzCutScene::kHubFadeSeconds);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->currentArena, 1);
        frames(30);
    }
}

// The hub fades into act one's cut-scene (and the last act's board fades
// into the credits act); a movie the reader refuses ends the act as soon as
// the fade is over, and the act's own fade must then run to its end.
TEST_F(dzCutSceneTest, AnActWhoseMovieIsRefusedLeadsOnAfterTheFadeThatBroughtItIn)
{
    const std::string resources = std::string(TOVSHOLT_RESOURCES_DIR) + "/";
    // The shipped movie is read so that a copy cut to half its length can be written.
    std::ifstream shippedFile(resources + dzCutScene::filesOf(0).moviePath, std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(shippedFile)), std::istreambuf_iterator<char>());
    ASSERT_GT(shipped.size(), 100u);
    struct Case {
        const char* what;
        int act;
        // Null: no movie file at all.
        const std::string* movie;
    };
    // One byte over 1 MiB, (1 << 20) + 1 spaces between braces.
    const std::string oversized = "{" + std::string((std::size_t(1) << 20) + 1, ' ') + "}";
    const std::string cutShort = shipped.substr(0, shipped.size() / 2);
    // Five thousand nested arrays.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const Case cases[] = {
        { "missing", 0, nullptr },
        { "over 1 MiB", 0, &oversized },
        { "cut short", 0, &cutShort },
        { "deep nesting", 0, &deep },
        { "cut short, credits act", dzCutScene::kLastAct, &cutShort },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string moviePath = dzCutScene::filesOf(c.act).moviePath;
        tvtest::LogCapture log;
        if (c.movie) {
            files.write(moviePath, *c.movie);
        } else {
            // The act is made without the generated resources, so its movie is nowhere.
            FileUtils::getInstance()->setSearchPaths({ files.str(), resources + "balancing/" });
        }
        if (c.act == dzCutScene::kLastAct) {
            // The last act is brought in with a 2.0 s fade. The other acts come in through
            // dzStartGame, as when a round begins.
            ASSERT_TRUE(dzChangeScene(dzCutScene::create(c.act), dzSceneTransition::Fade, 2.0f, "the last act"));
        } else {
            ASSERT_TRUE(dzStartGame(c.act, kDzGameModeCampaign, kDzGameSubModeUnknown, 1));
        }
        // The full search paths are restored once the act has been created, so the scene it leads
        // to finds its resources.
        FileUtils::getInstance()->setSearchPaths({ files.str(), resources, resources + "balancing/" });
        frame();
        auto* act = incoming<dzCutScene>();
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->movie, nullptr);
        EXPECT_EQ(log.count("cannot be loaded"), 1);

        Node* led = nullptr;
        // This waits up to 300 frames, 5 s, until the running scene is no longer a transition and
        // holds a game or credits layer.
        for (int f = 0; f < 300 && !led; ++f) {
            frame();
            Scene* running = _director->getRunningScene();
            if (!dynamic_cast<TransitionScene*>(running) && running->getChildrenCount() > 0) {
                Node* layer = running->getChildren().at(0);
                if (dynamic_cast<dzGameScene*>(layer) || dynamic_cast<dzCreditsScene*>(layer)) {
                    led = layer;
                }
            }
        }
        ASSERT_NE(led, nullptr) << "the act's fade never ended";
        EXPECT_TRUE(led->isRunning());
        if (c.act == dzCutScene::kLastAct) {
            EXPECT_NE(dynamic_cast<dzCreditsScene*>(led), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<dzGameScene*>(led), nullptr);
            EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 1);
        }
        // Input must be enabled again once both fades have finished.
        EXPECT_TRUE(_director->getEventDispatcher()->isEnabled());
        // The written movie is removed so the next case starts from the shipped file or from none.
        std::filesystem::remove(files.path() / moviePath);
    }
}

TEST_F(dzCutSceneTest, AnActWhoseChallengeIsMissingReturnsToTheHub)
{
    ASSERT_NE(show(0), nullptr);
    // The challenge's entry is taken out only while finish runs and is put back before the next
    // frame. This shows that the lookup made at finish decides the way back to the hub.
    auto entry = challengeSetupTable.extract("challenge_1");
    ASSERT_FALSE(entry.empty());
    cutScene->finish();
    challengeSetupTable.insert(std::move(entry));
    frame();
    EXPECT_NE(ledTo<dzArenaSelectScene>(dzCutScene::kHubFadeSeconds), nullptr);
}

} // namespace
