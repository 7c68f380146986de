/*
 * Tests how Animate turns a time fraction into frames. The fixture builds four frames cut side by
 * side from one texture, each tagged with its index, and a sprite that shows frame 0. A listener
 * records the index of every frame displayed and checks that the notification targets that sprite.
 * Most tests call update with fractions directly and read the shown frame back. The tests check
 * unit shares, loops, frames passed over in one jump, restoring the original frame, reversal, and
 * a run through the action manager.
 */
#include "engine/scenegraph/actions/Animate.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Four 4 x 4 frames side by side on one texture, each carrying its index as
// user information, and a sprite showing frame 0.
class AnimateTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _texture = tvtest::makeQuadrantTexture(16, 4);
        for (int i = 0; i < 4; ++i) {
            // Frame i covers x from 4i to 4i + 4 on the shared texture.
            _frames[i] = SpriteFrame::createWithTexture(
                _texture, Rect(static_cast<float>(4 * i), 0, 4, 4), false, Vec2(), Size(4, 4));
            // The retain keeps the frames past pool drains until TearDown releases them.
            _frames[i]->retain();
        }
        _sprite = Sprite::createWithSpriteFrame(_frames[0]);
        _scene->addChild(_sprite);
        // Every frame displayed appends its "index" user value to _shown, which the tests read as
        // the order of notifications.
        auto* listener = EventListenerCustom::create("AnimationFrameDisplayedNotification", [this](EventCustom* event) {
            auto* data = static_cast<AnimationFrameData*>(event->getUserData());
            EXPECT_EQ(data->target, _sprite);
            _shown.push_back(data->userInfo->at("index").asInt());
        });
        _director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override
    {
        for (SpriteFrame* frame : _frames) {
            frame->release();
        }
        _texture->release();
        DrawingTest::TearDown();
    }

    // Frame i uses _frames[i] with units[i] units and carries i as its index, so units may hold at
    // most four entries. Each unit lasts delay seconds.
    Animation* animation(float delay, unsigned int loops, const std::vector<float>& units = { 1, 1, 1, 1 })
    {
        Vector<AnimationFrame*> frames;
        for (std::size_t i = 0; i < units.size(); ++i) {
            ValueMap info;
            info["index"] = Value(static_cast<int>(i));
            frames.pushBack(AnimationFrame::create(_frames[i], units[i], info));
        }
        return Animation::create(frames, delay, loops);
    }

    // The index of the frame the sprite shows, or -1.
    int shownFrame() const
    {
        // The sprite is asked for each of the four frames in turn, giving -1 when it shows none of
        // them.
        for (int i = 0; i < 4; ++i) {
            if (_sprite->isFrameDisplayed(_frames[i])) {
                return i;
            }
        }
        return -1;
    }

    Texture2D* _texture = nullptr;
    SpriteFrame* _frames[4] = {};
    Sprite* _sprite = nullptr;
    std::vector<int> _shown;
};

TEST_F(AnimateTest, LoopsRestartAtTheirShareOfTheDuration)
{
    auto* animate = Animate::create(animation(0.1f, 2));
    // Duration is delay × total units × loops: 0.1 × 4 × 2 = 0.8.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(_sprite);
    std::vector<int> frames;
    // Each of the two passes takes half the time. At 0.875 the second pass is at (0.875 − 0.5) /
    // 0.5 = 0.75, which is frame 3, and at 1.0 the last pass ends on frame 3.
    for (float t : { 0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f, 1.0f }) {
        animate->update(t);
        frames.push_back(shownFrame());
    }
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 3, 0, 1, 3, 3)) << "the last pass ends on its last frame";
}

TEST_F(AnimateTest, LongStepShowsEveryFrameInTurn)
{
    auto* animate = Animate::create(animation(0.1f, 1));
    animate->startWithTarget(_sprite);
    // A fraction of 0.1 is before the second frame's start at 0.25, so frame 0 stays. The jump to
    // 0.9 then passes frames 1, 2 and 3, and each of them is notified.
    animate->update(0.1f);
    _shown.clear();
    animate->update(0.9f);
    EXPECT_THAT(_shown, ElementsAre(1, 2, 3));
    EXPECT_EQ(shownFrame(), 3);
}

TEST_F(AnimateTest, FramesStartAtTheShareOfTheUnitsBeforeThem)
{
    // With units 2, 1 and 1 the total is 4 units, so the duration is 0.05 × 4 = 0.2. The frames
    // start at 0, 2/4 = 0.5 and 3/4 = 0.75.
    auto* animate = Animate::create(animation(0.05f, 1, { 2, 1, 1 }));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    animate->startWithTarget(_sprite);
    std::vector<int> frames;
    for (float t : { 0.0f, 0.49f, 0.5f, 0.74f, 0.75f }) {
        animate->update(t);
        frames.push_back(shownFrame());
    }
    EXPECT_THAT(frames, ElementsAre(0, 0, 1, 1, 2));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameOnlyWhenAsked)
{
    Animation* restoring = animation(0.1f, 1);
    restoring->setRestoreOriginalFrame(true);
    // Frame 2 is shown before the start, so restoring on stop can be told apart from both frame 0
    // and the last frame.
    _sprite->setSpriteFrame(_frames[2]);
    auto* animate = Animate::create(restoring);
    animate->startWithTarget(_sprite);
    animate->update(1.0f);
    EXPECT_EQ(shownFrame(), 3);
    animate->stop();
    EXPECT_EQ(shownFrame(), 2);

    auto* keeping = Animate::create(animation(0.1f, 1));
    keeping->startWithTarget(_sprite);
    keeping->update(1.0f);
    keeping->stop();
    EXPECT_EQ(shownFrame(), 3) << "a finished animation leaves its last frame";
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards)
{
    // Reversing keeps the duration of 0.8.
    Animate* reversed = Animate::create(animation(0.1f, 2, { 1, 1, 1, 1 }))->reverse();
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.8f);
    reversed->startWithTarget(_sprite);
    reversed->update(0.0f);
    EXPECT_THAT(_shown, ElementsAre(3));
    // A fraction of 0.4 is 0.8 of the first pass, past the start of its fourth frame, so frames 2,
    // 1 and 0 are each notified in turn.
    reversed->update(0.4f);
    EXPECT_THAT(_shown, ElementsAre(3, 2, 1, 0));
}

TEST_F(AnimateTest, RunsThroughTheActionManager)
{
    // 16 frames of 1/60 s after the first step, give or take the rounding of the sum.
    _sprite->runAction(Animate::create(animation(4.0f / 60, 1)));
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(_sprite->getNumberOfRunningActions(), 0);
}

} // namespace
