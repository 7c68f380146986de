/*
 * Exercises dzTimer, a clock made of a background, a radial fill dial and a shadow. After
 * start(callback), each update(dt) advances the clock. Mode 0 fills the dial, mode 1 drains it and
 * other modes leave it alone; in every mode the callback runs once when the duration is reached,
 * and then running, elapsed and the callback are reset. The tests cover setProgress, manual
 * resets, restarts from inside the callback and init failures for each missing frame. Two drawn
 * tests read the dial's pixels back from the window.
 */
#include "game/arena/hud/dzTimer.h"

#include "engine/foundation/Value.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/ProgressTimer.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;

class TimerTest : public tvtest::ArenaResourceTest {
protected:
    // The mode and duration are set straight on the fields after create, before the timer joins
    // the scene.
    dzTimer* makeTimer(int32_t mode, float duration)
    {
        dzTimer* timer = dzTimer::create();
        EXPECT_NE(timer, nullptr);
        timer->mode = mode;
        timer->duration = duration;
        _scene->addChild(timer);
        return timer;
    }

    // Builds a sheet dictionary that names only the given frame, so
    // removeSpriteFramesFromDictionary drops just that frame from the cache.
    static void forgetFrame(const std::string& name)
    {
        engine::ValueMap frames;
        frames[name] = engine::Value(engine::ValueMap());
        engine::ValueMap sheet;
        sheet["frames"] = engine::Value(frames);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromDictionary(sheet);
    }
};

TEST_F(TimerTest, BuildsBackgroundDialAndShadowInDrawingOrder)
{
    dzTimer* timer = makeTimer(0, 1.0f);
    ASSERT_EQ(timer->getChildrenCount(), 3);
    EXPECT_EQ(timer->getChildren().at(0), static_cast<engine::Node*>(timer->background));
    EXPECT_EQ(timer->getChildren().at(1), static_cast<engine::Node*>(timer->fill));
    EXPECT_EQ(timer->getChildren().at(2), static_cast<engine::Node*>(timer->shadow));
    EXPECT_EQ(timer->fill->getType(), engine::ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->fill->getPercentage(), 0.0f);
    // The dial sits 2.5 points below the clock's origin; the drawn tests below rely on this
    // offset.
    EXPECT_TRUE(tvtest::same(timer->fill->getPosition(), engine::Vec2(0.0f, -2.5f)));
    EXPECT_EQ(timer->running, 0);
    EXPECT_FALSE(timer->onFinished);
}

TEST_F(TimerTest, DrainingClockShowsTheStartOfEachStepAndCompletesOnce)
{
    dzTimer* timer = makeTimer(1, 1.5f);
    int completions = 0;
    // Updates run before the completing one.
    int completedAtUpdate = 0;
    std::vector<float> dial;
    // The callback records how many updates had already been stored, which is the number of
    // updates before the completing one.
    timer->start([&](dzTimer* finished) {
        EXPECT_EQ(finished, timer);
        ++completions;
        completedAtUpdate = static_cast<int>(dial.size());
    });
    // The dial is left alone until the first update.
    EXPECT_EQ(timer->fill->getPercentage(), 0.0f);
    for (int i = 0; i < 120; ++i) {
        timer->update(kStep);
        dial.push_back(timer->fill->getPercentage());
    }
    // The first update shows 100 %, so the dial reflects the elapsed time from before that step is
    // added.
    EXPECT_FLOAT_EQ(dial.front(), 100.0f);
    EXPECT_EQ(completions, 1);
    // 90 steps of 1/60 make 1.5 s, so the 91st update completes; the float
    // sum may fall just short and need one more.
    EXPECT_GE(completedAtUpdate, 90);
    EXPECT_LE(completedAtUpdate, 91);
    // Just before completion, one step of 1/60 s is left out of 1.5 s, which is about 1.1 % of a
    // drained dial, so the value lies between 0 and 2.
    EXPECT_GT(dial[completedAtUpdate - 1], 0.0f);
    EXPECT_LT(dial[completedAtUpdate - 1], 2.0f);
    // The completing update already shows 0, and the dial stays there while the timer is stopped.
    EXPECT_EQ(dial[completedAtUpdate], 0.0f);
    EXPECT_EQ(dial.back(), 0.0f);
    EXPECT_EQ(timer->running, 0);
    EXPECT_EQ(timer->elapsed, 0.0f);
    EXPECT_FALSE(timer->onFinished);

    // The callback was cleared on completion, so a late finish calls nothing.
    timer->finish();
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, ZeroDurationFinishesAtTheFirstUpdateWithAFullDial)
{
    dzTimer* timer = makeTimer(0, 0.0f);
    int completions = 0;
    timer->start([&](dzTimer*) { ++completions; });
    timer->update(kStep);
    EXPECT_EQ(completions, 1);
    // With a zero duration, mode 0 shows a full dial on the same update that completes.
    EXPECT_EQ(timer->fill->getPercentage(), 100.0f);
}

TEST_F(TimerTest, SetProgressByModeLeavesTheClockAlone)
{
    struct Case {
        int32_t mode;
        int32_t running;
        float shown;
    };
    // For progress 0.25, mode 0 shows 25, mode 1 shows 100 − 25 = 75, and mode 2 keeps the 40 set
    // before; running and elapsed never change.
    const Case cases[]
        = { { 0, 0, 25.0f }, { 1, 0, 75.0f }, { 0, 1, 25.0f }, { 1, 1, 75.0f }, { 2, 0, 40.0f } };
    for (const Case& c : cases) {
        // The trace key is mode × 10 + running; for example, 11 means mode 1 while running.
        SCOPED_TRACE(c.mode * 10 + c.running);
        dzTimer* timer = makeTimer(c.mode, 3.0f);
        timer->fill->setPercentage(40.0f);
        timer->running = c.running;
        timer->elapsed = 0.5f;
        timer->setProgress(0.25f);
        EXPECT_FLOAT_EQ(timer->fill->getPercentage(), c.shown);
        EXPECT_EQ(timer->running, c.running);
        EXPECT_EQ(timer->elapsed, 0.5f);
    }
}

TEST_F(TimerTest, OtherModesKeepTheDialButStillFinish)
{
    dzTimer* timer = makeTimer(5, 0.1f);
    timer->fill->setPercentage(33.0f);
    int completions = 0;
    timer->start([&](dzTimer*) { ++completions; });
    for (int i = 0; i < 10; ++i) {
        timer->update(kStep);
        // Mode 5 never writes the dial, yet 0.1 s is reached within the 10 steps and the callback
        // still runs.
        EXPECT_EQ(timer->fill->getPercentage(), 33.0f);
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, StoppedOrResetClocksCallNothing)
{
    dzTimer* timer = makeTimer(0, 0.05f);
    int completions = 0;
    // Neither update nor finish calls anything before start.
    timer->update(kStep);
    timer->finish();
    timer->start([&](dzTimer*) { ++completions; });
    // The owner's hand reset.
    timer->running = 0;
    timer->onFinished = nullptr;
    timer->elapsed = 0.0f;
    for (int i = 0; i < 10; ++i) {
        timer->update(kStep);
    }
    // With running set but the callback cleared, finish still calls nothing.
    timer->running = 1;
    timer->finish();
    EXPECT_EQ(completions, 0);
}

TEST_F(TimerTest, ACompletionThatStartsTheClockAgainKeepsItsNewCompletion)
{
    dzTimer* timer = makeTimer(0, 0.0f);
    std::vector<int> calls;
    timer->start([&](dzTimer* t) {
        calls.push_back(1);
        t->start([&](dzTimer*) { calls.push_back(2); });
    });
    timer->update(kStep);
    // The callback restarted the timer, so completion must not clear the new state after the
    // callback returns; the next update then calls the second callback.
    EXPECT_EQ(timer->running, 1);
    timer->update(kStep);
    EXPECT_EQ(calls, (std::vector<int> { 1, 2 }));
}

TEST_F(TimerTest, AMissingFrameFailsInitNamingTheFrame)
{
    for (const char* frame : { "TVL_clock_bg.png", "TVL_clock_fill.png", "TVL_clock_shadow.png" }) {
        SCOPED_TRACE(frame);
        // The sheet is loaded again on each pass because the previous pass destroyed the whole
        // cache.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritesheets/ingame/TVL_ingame.plist");
        forgetFrame(frame);
        tvtest::LogCapture log;
        EXPECT_EQ(dzTimer::create(), nullptr);
        EXPECT_EQ(log.count(std::string("dzTimer: cannot build the clock: frame '") + frame + "'"), 1);
        // Destroying the cache gives the next frame's pass a fresh start and keeps the removed
        // frame from leaking into other tests.
        engine::SpriteFrameCache::destroyInstance();
    }
}

// The dial sweeps clockwise from the top: at 25 % only the upper right quarter
// of it shows. Background and shadow are hidden: the dial alone is read.
TEST_F(TimerTest, TheRadialDialDrawsTheSweptQuarter)
{
    dzTimer* timer = makeTimer(0, 1.0f);
    timer->background->setVisible(false);
    timer->shadow->setVisible(false);
    timer->setPosition(engine::Vec2(480, 320));
    timer->setScale(12.0f);
    const engine::Size size = timer->fill->getContentSize() * 12.0f;
    // The sample points lie 20 % of the dial's size from its centre on each axis.
    const int dx = static_cast<int>(size.width * 0.2f);
    const int dy = static_cast<int>(size.height * 0.2f);
    // The dial's 2.5-point offset at scale 12 puts its centre 30 points below 320.
    const int cy = 320 - 30;

    auto read = [&](float percentage) {
        timer->fill->setPercentage(percentage);
        frame();
        // The samples are taken at upper right, upper left and lower right, since y grows upwards
        // in window pixels.
        return std::vector<tvtest::Rgba> { tvtest::pixelAt(480 + dx, cy + dy),
            tvtest::pixelAt(480 - dx, cy + dy), tvtest::pixelAt(480 + dx, cy - dy) };
    };
    const std::vector<tvtest::Rgba> empty = read(0.0f);
    const std::vector<tvtest::Rgba> quarter = read(25.0f);
    const std::vector<tvtest::Rgba> full = read(100.0f);
    EXPECT_FALSE(tvtest::near(empty[0], quarter[0]));
    EXPECT_TRUE(tvtest::near(empty[1], quarter[1]));
    EXPECT_TRUE(tvtest::near(empty[2], quarter[2]));
    EXPECT_TRUE(tvtest::near(quarter[0], full[0]));
    EXPECT_FALSE(tvtest::near(empty[1], full[1]));
}

// The whole clock as a round draws it (dial, fill and shadow) over an arena's
// sky: the filled sector is plainly seen and grows with the percentage, a
// quarter of the dial at a time, clockwise from twelve.
TEST_F(TimerTest, TheWholeClockShowsAGrowingFilledSector)
{
    dzTimer* timer = makeTimer(0, 1.0f);
    constexpr float kScale = 12.0f;
    timer->setPosition(engine::Vec2(480, 320));
    timer->setScale(kScale);
    const resgen::Rgba sky = resgen::kSky;
    _scene->addChild(engine::LayerColor::create(engine::Color4B(sky.r, sky.g, sky.b, 255), 960, 640), -1);
    const tvtest::Rgba fill = tvtest::rgba(resgen::kClockFill);
    const int cx = 480;
    // The same offset as above: 2.5 × 12 = 30 points below the clock's position.
    const int cy = 320 - static_cast<int>(2.5f * kScale);
    const int half = static_cast<int>(timer->fill->getContentSize().width * kScale / 2.0f);
    const int d = static_cast<int>(timer->fill->getContentSize().width * kScale * 0.2f);
    // Upper right, lower right, lower left and upper left of the dial's centre.
    const int quarters[4][2] = { { d, d }, { d, -d }, { -d, -d }, { -d, d } };

    int lastCount = 0;
    for (const float percentage : { 25.0f, 50.0f, 75.0f }) {
        SCOPED_TRACE(percentage);
        timer->fill->setPercentage(percentage);
        frame();
        // The screenshot is only saved; the counts below do the checking.
        EXPECT_TRUE(tvtest::saveScreenshot(
            "clock_" + std::to_string(static_cast<int>(percentage)) + ".png", 960, 640));
        int count = 0;
        for (int y = cy - half; y < cy + half; ++y) {
            for (int x = cx - half; x < cx + half; ++x) {
                count += tvtest::near(tvtest::pixelAt(x, y), fill, 8) ? 1 : 0;
            }
        }
        // half × half is a quarter of the scanned square, so each step must add at least a
        // sixteenth of the square in fill-coloured pixels.
        EXPECT_GT(count, lastCount + half * half / 4) << "the filled sector grows";
        lastCount = count;
        // 25, 50 and 75 give 1, 2 and 3 filled quarters, and the quarters from that index on must
        // show no fill colour.
        const int filledQuarters = static_cast<int>(percentage / 25.0f);
        for (int q = 0; q < 4; ++q) {
            const tvtest::Rgba seen = tvtest::pixelAt(cx + quarters[q][0], cy + quarters[q][1]);
            EXPECT_EQ(tvtest::near(seen, fill, 8), q < filledQuarters) << "quarter " << q;
        }
    }
}

} // namespace
