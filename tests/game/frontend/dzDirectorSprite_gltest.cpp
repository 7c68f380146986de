// The director's poses, transitions and talking, and the speech bubble, on
// the generated director sheet.

#include "game/frontend/dzDirectorSprite.h"

#include "engine/foundation/Value.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/frontend/dzLoadingScene.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool contains(const std::vector<std::string>& frames, const std::string& frame)
{
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// Each test has a director on the scene, with the banks loaded and the director animations
// registered before create. Its state is read through the head sprite's shown frame.
class DirectorSpriteTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        audio.loadBanks({ dzLoadingScene::kBankPaths.begin(), dzLoadingScene::kBankPaths.end() });
        registerDirectorAnimations();
        director = dzDirectorSprite::create();
        ASSERT_NE(director, nullptr);
        _scene->addChild(director);
        frame();
    }

    // "point_trans 3" when the head shows TVL_director_point_trans_head_03.png.
    std::string headFrame() const
    {
        // This searches every pose, kind and number from 1 to 8 for a cached head frame that the
        // head displays, and returns "?" when none matches.
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (const char* pose : { "neutral", "grandiose", "laugh", "point", "question", "vanity" }) {
            for (const char* kind : { "trans", "talk" }) {
                for (int number = 1; number <= 8; ++number) {
                    char name[64];
                    std::snprintf(name, sizeof name, "TVL_director_%s_%s_head_%02d.png", pose, kind, number);
                    engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
                    if (frame && director->head->isFrameDisplayed(frame)) {
                        return std::string(pose) + "_" + kind + " " + std::to_string(number);
                    }
                }
            }
        }
        return "?";
    }
    // The head frames shown over `count` frames, each change once.
    std::vector<std::string> headFrames(int count)
    {
        std::vector<std::string> shown { headFrame() };
        for (int i = 0; i < count; ++i) {
            frame();
            // Only changes are recorded, so a frame held for several updates appears once, and a
            // frozen head gives a one-entry list.
            if (headFrame() != shown.back()) {
                shown.push_back(headFrame());
            }
        }
        return shown;
    }
    int plays() const
    {
        int count = 0;
        for (const dzAudioCall& call : audio.calls) {
            // Only Play calls for the speech sound count here; Stop calls and other sounds do not.
            count += call.kind == dzAudioCall::Kind::Play && call.name == dzDirectorSprite::kSpeechSound ? 1 : 0;
        }
        return count;
    }

    dzDirectorSprite* director = nullptr;
};

TEST_F(DirectorSpriteTest, RegistersTheTwentyTwoAnimations)
{
    int count = 0;
    for (const auto& [name, definition] : dzAnimationRegistry::getInstance()->getDefinitions()) {
        // Only registry names beginning with TVL_director_ are counted, and each of them must
        // yield an animation.
        if (name.rfind("TVL_director_", 0) == 0) {
            ++count;
            EXPECT_NE(dzAnimationRegistry::getInstance()->getAnimation(name), nullptr) << name;
        }
    }
    EXPECT_EQ(count, 22);
    EXPECT_EQ(dzAnimationRegistry::getInstance()->getDefinitions().at("TVL_director_point_trans_head").frameNames.size(), 8u);
}

TEST_F(DirectorSpriteTest, FromPointToQuestionPlaysPointBackwardsThenQuestionForwards)
{
    // From neutral, point's transition plays forwards and holds on its eighth head frame.
    director->setPose(kDzDirectorPosePoint);
    EXPECT_TRUE(director->entering);
    const auto into = headFrames(60);
    EXPECT_TRUE(contains(into, "point_trans 1"));
    EXPECT_EQ(into.back(), "point_trans 8");
    EXPECT_FALSE(director->entering);

    // The new pose is recorded at once while point's transition runs backwards. The expected list
    // goes from point 8 down to 1 and straight on to question from 1 upwards, with no neutral
    // frame between.
    director->setPose(kDzDirectorPoseQuestion);
    EXPECT_TRUE(director->returning);
    EXPECT_EQ(director->pose, kDzDirectorPoseQuestion);
    const auto across = headFrames(120);
    const std::vector<std::string> expected { "point_trans 8", "point_trans 7", "point_trans 6", "point_trans 5",
        "point_trans 4", "point_trans 3", "point_trans 2", "point_trans 1", "question_trans 1", "question_trans 2",
        "question_trans 3" };
    EXPECT_EQ(across, expected);
    EXPECT_FALSE(director->returning);
    EXPECT_FALSE(director->atNeutral);
}

TEST_F(DirectorSpriteTest, OnlyTheLastPoseAskedForDuringAReturnIsEntered)
{
    director->setPose(kDzDirectorPoseLaugh);
    headFrames(40);
    // Grandiose and vanity are replaced before laugh's return ends, so only laugh and question
    // frames ever show.
    director->setPose(kDzDirectorPoseGrandiose);
    director->setPose(kDzDirectorPoseVanity);
    director->setPose(kDzDirectorPoseQuestion);
    const auto frames = headFrames(90);
    for (const std::string& shown : frames) {
        EXPECT_TRUE(shown.rfind("laugh_trans", 0) == 0 || shown.rfind("question_trans", 0) == 0) << shown;
    }
    EXPECT_EQ(frames.back(), "question_trans 3");
}

TEST_F(DirectorSpriteTest, TalkingLoopsThePoseWithTheSpeechSoundAndStoppingFreezesIt)
{
    // Starting to talk plays the speech sound once and stores its handle, and the loop begins at
    // the pose's first talk frame.
    director->setTalking(true);
    EXPECT_EQ(plays(), 1);
    EXPECT_NE(director->speechHandle, -1);
    const auto talk = headFrames(30);
    EXPECT_GE(talk.size(), 4u);
    EXPECT_EQ(talk[0], "neutral_talk 1");
    EXPECT_EQ(talk[1], "neutral_talk 2");

    const int handle = director->speechHandle;
    // Stopping sends Stop with the stored handle, clears the handle to -1, and leaves the head on
    // whatever frame it showed.
    director->setTalking(false);
    EXPECT_EQ(director->speechHandle, -1);
    ASSERT_FALSE(audio.calls.empty());
    EXPECT_EQ(audio.calls.back().kind, dzAudioCall::Kind::Stop);
    EXPECT_EQ(audio.calls.back().handle, handle);
    const std::string frozen = headFrame();
    EXPECT_EQ(headFrames(30), std::vector<std::string> { frozen });
}

TEST_F(DirectorSpriteTest, TalkingDuringATransitionStartsWhenItEnds)
{
    // Talking asked for first waits out grandiose's transition and then runs its talk loop.
    // Neither pose change plays the speech sound again.
    director->setTalking(true);
    director->setPose(kDzDirectorPoseGrandiose);
    const auto frames = headFrames(40);
    EXPECT_TRUE(contains(frames, "grandiose_trans 1"));
    EXPECT_TRUE(contains(frames, "grandiose_talk 2"));
    // Asking for neutral goes back and talks on in neutral.
    director->setPose(kDzDirectorPoseNeutral);
    const auto back = headFrames(60);
    EXPECT_TRUE(contains(back, "grandiose_trans 1"));
    EXPECT_TRUE(contains(back, "neutral_talk 2"));
    EXPECT_EQ(plays(), 1);
}

TEST_F(DirectorSpriteTest, APoseCutShortStillLetsTalkingStop)
{
    director->setTalking(true);
    director->setPose(kDzDirectorPosePoint);
    // After six frames, point's transition is unfinished when neutral is asked for.
    frames(6);
    // Back to neutral before point was reached; then the page ends.
    director->setPose(kDzDirectorPoseNeutral);
    frames(60);
    EXPECT_TRUE(director->atNeutral);
    EXPECT_FALSE(director->entering);
    director->setTalking(false);
    EXPECT_EQ(director->speechHandle, -1);
    const std::string frozen = headFrame();
    EXPECT_EQ(headFrames(20), std::vector<std::string> { frozen });
}

TEST_F(DirectorSpriteTest, APoseWithoutFramesIsLoggedAndTheDirectorStays)
{
    director->setPose(kDzDirectorPosePoint);
    frames(60);
    engine::ValueMap frames;
    // The four laugh transition head frames are taken out of the frame cache, so laugh's
    // transition cannot be built.
    for (int number = 1; number <= 4; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "TVL_director_laugh_trans_head_%02d.png", number);
        frames[name] = engine::Value(engine::ValueMap());
    }
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(frames);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromDictionary(sheet);

    tvtest::LogCapture log;
    director->setPose(kDzDirectorPoseLaugh);
    // The failure is logged with the pose's number, and the director stays in point without
    // starting a return.
    EXPECT_EQ(log.count("no transition animation for pose 2"), 1);
    EXPECT_EQ(director->pose, kDzDirectorPosePoint);
    EXPECT_FALSE(director->returning);
    EXPECT_EQ(headFrames(30), std::vector<std::string> { "point_trans 8" });
}

TEST_F(DirectorSpriteTest, TheBubbleStretchesItsMiddleToTheHeight)
{
    dzSpeechBubble* bubble = dzSpeechBubble::create();
    ASSERT_NE(bubble, nullptr);
    // A new bubble is 40 high, which is also the middle piece's vertical scale.
    EXPECT_EQ(bubble->height, 40);
    const float bottomHeight = bubble->bottom->getContentSize().height;
    const float middleHeight = bubble->middle->getContentSize().height;
    EXPECT_FLOAT_EQ(bubble->middle->getScaleY(), 40.0f);
    EXPECT_TRUE(bubble->bottom->getPosition().equals(engine::Vec2(0.0f, 0.5f)));
    EXPECT_FLOAT_EQ(bubble->middle->getPositionY(), bottomHeight);
    // The top overlaps the stretched middle by half a unit. At height 40 it sits at the bottom's
    // height plus 40 middle heights less 0.5, and setHeight(25) moves it to 25 middle heights.
    EXPECT_FLOAT_EQ(bubble->top->getPositionY(), bottomHeight + 40.0f * middleHeight - 0.5f);
    bubble->setHeight(25);
    EXPECT_FLOAT_EQ(bubble->middle->getScaleY(), 25.0f);
    EXPECT_FLOAT_EQ(bubble->top->getPositionY(), bottomHeight + 25.0f * middleHeight - 0.5f);
}

} // namespace
