/*
 * Tests the LWF player through its public calls. Each test builds a MovieData in memory with the
 * movie helper, wraps it in an LWF, then drives it with advance, gotoAndPlayMovie and
 * addEventHandler. It then checks rootMovie's currentFrame and playing, the handlers that ran, the
 * renderer factory's fit, or layerState. The first advance of a movie enters frame 1 whatever its
 * step, so several tests call advance(0) before the step they study. Every case builds its own
 * LWF, so no clock or handler state carries between cases.
 */
#include "platform/lwf/LWF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using LWF::LayerState;
using LWF::MovieData;

// A movie of `frames` frames at `fps` with events and stops as given.
MovieData movie(int fps, int frames, bool loop, std::vector<std::pair<int, std::string>> events = {},
    std::vector<int> stops = {})
{
    MovieData data;
    data.name = "M";
    data.fps = fps;
    // The stage is 569 by 320; the renderer cases below derive their scale and offsets from these
    // two sizes.
    data.width = 569.0f;
    data.height = 320.0f;
    data.totalFrames = frames;
    data.loop = loop;
    for (const auto& [frame, name] : events) {
        // Each distinct name is stored once in eventNames and an event refers to it by index, so
        // events {1,"a"}, {3,"b"}, {5,"a"} give eventNames {"a","b"} and indices 0, 1, 0.
        auto known = std::find(data.eventNames.begin(), data.eventNames.end(), name);
        if (known == data.eventNames.end()) {
            // insert at end returns an iterator to the new name, so the index below is its
            // position in the list.
            known = data.eventNames.insert(data.eventNames.end(), name);
        }
        data.events.push_back({ frame, static_cast<std::size_t>(known - data.eventNames.begin()) });
    }
    // Stops are taken as given, unsorted and possibly repeated.
    data.stops = std::move(stops);
    return data;
}

// Each advance's frame, starting with the one that enters frame 1.
std::vector<int> framesShown(LWF::LWF& lwf, float dt, int advances)
{
    std::vector<int> shown;
    for (int i = 0; i < advances; ++i) {
        lwf.advance(dt);
        // The frame is read after each advance, so the first value is always the frame-1 entry.
        shown.push_back(lwf.rootMovie->currentFrame);
    }
    return shown;
}

TEST(LWFClock, AdvancesWholeFramesAtTheMoviesRate)
{
    // One step of a 60 Hz display; at 60 fps it is exactly one movie frame, and the 0.5 s case
    // covers 30 frames per advance.
    const float step = 1.0f / 60.0f;
    const struct {
        int fps;
        float dt;
        std::vector<int> frames;
    } cases[] = {
        { 60, step, { 1, 2, 3, 4, 5, 6, 7 } },
        // 24 fps under a 60 Hz frame: two movie frames every five steps, none lost.
        { 24, step, { 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5 } },
        { 30, step, { 1, 1, 2, 2, 3, 3, 4 } },
        { 60, 2 * step, { 1, 3, 5, 7 } },
        // A step a hair short of a frame still makes the frame.
        { 60, 0.0166666f, { 1, 2, 3, 4 } },
        // The first advance enters frame 1 whatever its step.
        { 60, 0.5f, { 1, 31, 61 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, dt " << c.dt);
        // 100 frames without looping keeps every case away from the end, so only the rate shows in
        // the list.
        LWF::LWF lwf(movie(c.fps, 100, false));
        // The advance count is the expected list's length, so each list fixes both how many steps
        // run and which frames they show.
        EXPECT_EQ(framesShown(lwf, c.dt, static_cast<int>(c.frames.size())), c.frames);
    }
}

TEST(LWFClock, HoldsLoopsAndStops)
{
    const float step = 1.0f / 60.0f;
    {
        SCOPED_TRACE("played once: holds the last frame");
        LWF::LWF lwf(movie(60, 3, false));
        EXPECT_EQ(framesShown(lwf, step, 5), (std::vector<int> { 1, 2, 3, 3, 3 }));
        EXPECT_EQ(lwf.rootMovie->currentFrame, lwf.rootMovie->totalFrames);
        EXPECT_FALSE(lwf.rootMovie->playing);
        // Once a non-looping movie holds its last frame, advance reports that nothing moved.
        EXPECT_FALSE(lwf.advance(step));
    }
    {
        SCOPED_TRACE("looped: the first frame follows the last");
        LWF::LWF lwf(movie(60, 3, true));
        EXPECT_EQ(framesShown(lwf, step, 7), (std::vector<int> { 1, 2, 3, 1, 2, 3, 1 }));
        EXPECT_TRUE(lwf.rootMovie->playing);
    }
    {
        SCOPED_TRACE("a stop frame stops, also inside one long step");
        LWF::LWF lwf(movie(60, 10, true, {}, { 4 }));
        // At 60 fps one second is 60 frames, yet the playhead halts on the stop at frame 4 instead
        // of passing it or wrapping.
        EXPECT_EQ(framesShown(lwf, 1.0f, 3), (std::vector<int> { 1, 4, 4 }));
        EXPECT_FALSE(lwf.rootMovie->playing);
    }
    {
        SCOPED_TRACE("a stop on frame 1 idles there");
        LWF::LWF lwf(movie(60, 10, false, {}, { 1 }));
        EXPECT_EQ(framesShown(lwf, step, 4), (std::vector<int> { 1, 1, 1, 1 }));
    }
    {
        SCOPED_TRACE("a step that is not positive moves nothing");
        LWF::LWF lwf(movie(60, 10, false));
        // This first zero step enters frame 1; only the zero, negative and NaN steps after it
        // return false and leave the frame alone.
        lwf.advance(0.0f);
        EXPECT_FALSE(lwf.advance(0.0f));
        EXPECT_FALSE(lwf.advance(-1.0f));
        EXPECT_FALSE(lwf.advance(NAN));
        EXPECT_EQ(lwf.rootMovie->currentFrame, 1);
        EXPECT_TRUE(lwf.advance(step));
        EXPECT_EQ(lwf.rootMovie->currentFrame, 2);
    }
}

TEST(LWFEvents, EachEnteredFrameRaisesItsEventsOnce)
{
    LWF::LWF lwf(movie(60, 6, false, { { 1, "start" }, { 3, "middle" }, { 3, "also" }, { 6, "end" } }));
    std::vector<std::string> raised;
    for (const char* name : { "start", "middle", "also", "end" }) {
        // name points at a string literal, so capturing the pointer by value stays valid for the
        // whole test.
        lwf.addEventHandler(name, [&raised, name] { raised.push_back(name); });
    }
    // A second handler on the same name runs after the first, which gives "middle" then "middle
    // again" below.
    lwf.addEventHandler("middle", [&raised] { raised.push_back("middle again"); });
    // A handler for a name no event carries is kept but never runs.
    lwf.addEventHandler("never raised", [&raised] { raised.push_back("unknown"); });

    // The zero step enters frame 1 and so raises frame 1's event.
    lwf.advance(0.0f);
    EXPECT_EQ(raised, (std::vector<std::string> { "start" }));
    // One long step passes frames 2 to 6: each event once, in frame order.
    lwf.advance(1.0f);
    EXPECT_EQ(raised, (std::vector<std::string> { "start", "middle", "middle again", "also", "end" }));
    // Holding the last frame raises nothing more.
    lwf.advance(1.0f);
    lwf.advance(1.0f);
    EXPECT_EQ(raised.size(), 5u);
}

TEST(LWFEvents, ALongStallPassesALoopedMovieAtMostOnce)
{
    LWF::LWF lwf(movie(60, 10, true, { { 5, "beat" } }));
    int beats = 0;
    lwf.addEventHandler("beat", [&beats] { ++beats; });
    lwf.advance(0.0f);
    // 100 s at 60 fps is 6000 frames, 600 laps of the 10-frame loop, yet frame 5's event is raised
    // once and advance still reports movement.
    EXPECT_TRUE(lwf.advance(100.0f));
    EXPECT_EQ(beats, 1);
    // The rest of the stall is dropped: the next step is one frame on.
    const int frame = lwf.rootMovie->currentFrame;
    lwf.advance(1.0f / 60.0f);
    // frame % 10 + 1 is the next frame in a loop of 10, so 10 wraps to 1.
    EXPECT_EQ(lwf.rootMovie->currentFrame, frame % 10 + 1);
}

TEST(LWFEvents, HandlersAddedWhileRaisingRunFromTheNextRaise)
{
    LWF::LWF lwf(movie(60, 2, true, { { 1, "tick" } }));
    std::vector<int> calls;
    // The handler adds 64 more handlers to its own event each time it runs; none of them runs in
    // the raise that added them.
    lwf.addEventHandler("tick", [&] {
        calls.push_back(1);
        for (int i = 0; i < 64; ++i) {
            lwf.addEventHandler("tick", [&calls] { calls.push_back(2); });
        }
    });
    lwf.advance(0.0f);
    EXPECT_EQ(calls, (std::vector<int> { 1 }));
    calls.clear();
    // Two frames at 60 fps go 1, 2, then back to 1 in this two-frame loop, raising "tick" once:
    // the first handler plus the 64 it added first time gives 65.
    lwf.advance(2.0f / 60.0f);
    EXPECT_EQ(calls.size(), 65u);
}

TEST(LWFGotoAndPlay, JumpsEntersTheFrameOnTheNextAdvanceAndPlays)
{
    // The title's shape: idle on frame 1, the exit from frame 2 raises its event once and stops.
    LWF::LWF lwf(movie(60, 45, false, { { 30, "goToMainMenu" } }, { 1 }));
    int leaving = 0;
    lwf.addEventHandler("goToMainMenu", [&leaving] { ++leaving; });
    const float step = 1.0f / 60.0f;
    EXPECT_EQ(framesShown(lwf, step, 3), (std::vector<int> { 1, 1, 1 }));

    // The jump sets currentFrame at once and returns true for the root movie.
    EXPECT_TRUE(lwf.gotoAndPlayMovie("_root", 2));
    EXPECT_EQ(lwf.rootMovie->currentFrame, 2);
    // Entering the frame uses the whole advance, however long.
    EXPECT_TRUE(lwf.advance(1.0f));
    EXPECT_EQ(lwf.rootMovie->currentFrame, 2);
    // After the entry advance, each step moves one frame on from the jump target.
    EXPECT_EQ(framesShown(lwf, step, 2), (std::vector<int> { 3, 4 }));
    // 100 steps carry the movie past frame 30 once and end on frame 45, which does not loop, so
    // the event count stays 1.
    for (int i = 0; i < 100; ++i) {
        lwf.advance(step);
    }
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(lwf.rootMovie->currentFrame, 45);
    EXPECT_FALSE(lwf.rootMovie->playing);

    // Frames outside the movie are clamped; only the root movie is known.
    EXPECT_TRUE(lwf.gotoAndPlayMovie("_root", 99));
    EXPECT_EQ(lwf.rootMovie->currentFrame, 45);
    // A frame below 1 clamps to 1, as 99 clamped to the last frame.
    EXPECT_TRUE(lwf.gotoAndPlayMovie("_root", -3));
    EXPECT_EQ(lwf.rootMovie->currentFrame, 1);
    // An unknown movie name returns false and leaves the frame unchanged.
    EXPECT_FALSE(lwf.gotoAndPlayMovie("title", 10));
    EXPECT_EQ(lwf.rootMovie->currentFrame, 1);
    // Back on frame 1 its stop applies again once entered.
    lwf.advance(step);
    lwf.advance(step);
    EXPECT_EQ(lwf.rootMovie->currentFrame, 1);
}

TEST(LWFGotoAndPlay, AJumpFromAHandlerWinsOverTheFramesStop)
{
    // Frame 3 both stops and raises "jump", whose handler jumps to frame 8.
    LWF::LWF lwf(movie(60, 10, false, { { 3, "jump" } }, { 3 }));
    lwf.addEventHandler("jump", [&lwf] { lwf.gotoAndPlayMovie("_root", 8); });
    lwf.advance(0.0f);
    lwf.advance(1.0f);
    // The handler's jump replaces the stop, so the movie ends the long step on frame 8 still
    // playing.
    EXPECT_EQ(lwf.rootMovie->currentFrame, 8);
    EXPECT_TRUE(lwf.rootMovie->playing);
    // Frame 8 is entered by the next advance, as after any jump, so the frames read 8, 9, 10.
    EXPECT_EQ(framesShown(lwf, 1.0f / 60.0f, 3), (std::vector<int> { 8, 9, 10 }));
}

TEST(LWFRendererFactory, FitsTheStageToAHeightCentredInAWidth)
{
    // Scale is height over the stage's 320 and offsetX centres the scaled 569-wide stage in width:
    // for 960 by 640 the scale is 2, the stage 1138 wide, and (960 - 1138) / 2 gives -89.
    const struct {
        float width;
        float height;
        float scale;
        float offsetX;
    } cases[] = {
        { 1138.0f, 640.0f, 2.0f, 0.0f },
        { 960.0f, 640.0f, 2.0f, -89.0f },
        { 1138.0f, 320.0f, 1.0f, 284.5f },
        { 0.0f, 160.0f, 0.5f, -142.25f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        LWF::LWF lwf(movie(60, 1, false));
        lwf.rendererFactory->fitForHeight(c.width, c.height);
        EXPECT_FLOAT_EQ(lwf.rendererFactory->scale(), c.scale);
        EXPECT_FLOAT_EQ(lwf.rendererFactory->offsetX(), c.offsetX);
        EXPECT_EQ(lwf.rendererFactory->offsetY(), 0.0f);
        // A fresh factory reaches revision 1 after its single fit.
        EXPECT_EQ(lwf.rendererFactory->revision(), 1u);
    }
    LWF::LWF lwf(movie(60, 1, false));
    lwf.rendererFactory->fitForHeight(960.0f, 640.0f);
    // A zero, negative, NaN or infinite size is ignored: scale, offset and revision keep the 960
    // by 640 fit's values. A width of 0 is accepted, as the fourth case shows.
    for (const auto& [width, height] : { std::pair { 960.0f, 0.0f }, std::pair { 960.0f, -640.0f },
             std::pair { NAN, 640.0f }, std::pair { 960.0f, INFINITY } }) {
        lwf.rendererFactory->fitForHeight(width, height);
    }
    EXPECT_FLOAT_EQ(lwf.rendererFactory->scale(), 2.0f);
    EXPECT_FLOAT_EQ(lwf.rendererFactory->offsetX(), -89.0f);
    EXPECT_EQ(lwf.rendererFactory->revision(), 1u);
}

TEST(LWFLayers, KeysMoveLinearlyHideBeforeTheFirstAndHoldTheLast)
{
    MovieData data = movie(60, 20, false);
    LWF::Key first;
    first.frame = 5;
    first.x = 10.0f;
    first.scaleY = 2.0f;
    first.rotation = -90.0f;
    first.alpha = 0.0f;
    first.red = 100.0f;
    LWF::Key last = first;
    last.frame = 15;
    last.x = 30.0f;
    last.scaleY = 4.0f;
    last.rotation = 90.0f;
    last.alpha = 255.0f;
    last.red = 201.0f;
    data.layers.push_back({ "M_dot.png", { first, last } });
    LWF::LWF lwf(std::move(data));

    // Jumping sets the frame without an advance, and layerState reads layer 0 at that frame
    // directly.
    const auto at = [&lwf](int frame) {
        lwf.gotoAndPlayMovie("_root", frame);
        return lwf.layerState(0);
    };
    // Before the first key's frame the layer equals a default LayerState.
    EXPECT_EQ(at(4), LayerState());
    const LayerState start = at(5);
    EXPECT_TRUE(start.visible);
    EXPECT_EQ(start.x, 10.0f);
    EXPECT_EQ(start.alpha, 0);
    const LayerState middle = at(10);
    EXPECT_FLOAT_EQ(middle.x, 20.0f);
    // scaleX was never set on either key, so it stays at Key's default of 1 throughout.
    EXPECT_FLOAT_EQ(middle.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(middle.scaleY, 3.0f);
    EXPECT_FLOAT_EQ(middle.rotation, 0.0f);
    EXPECT_EQ(middle.alpha, 128); // 127.5 rounds up
    EXPECT_EQ(middle.red, 151); // 150.5 rounds up
    EXPECT_EQ(middle.green, 255);
    // After the last key's frame the layer holds that key's state, so frames 15 and 20 match.
    EXPECT_EQ(at(20), at(15));
    EXPECT_EQ(at(20).x, 30.0f);
}

} // namespace
