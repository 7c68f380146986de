/*
 * Exercises the director's frame loop, scene stack, projections and matrix stacks without a window
 * or GL. Each test purges any earlier director and installs a SteppedClock, so each frame sees an
 * exact 1/60 s step. A FakeView and probe scenes append their calls to a shared CallLog, and
 * assertions compare that log with the expected order of input polling, updates, scene entry and
 * exit, visits, events and swaps. Scene changes asked for while a transition is switching scenes
 * are checked to wait for the switch and then run in order.
 */
#include "engine/director/Director.h"

#include "engine/window/Application.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Scheduler.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using engine::Director;
using engine::EventCustom;
using engine::EventListenerCustom;
using engine::Mat4;
using engine::MATRIX_STACK_TYPE;
using engine::Vec2;
using tvtest::CallLog;
using tvtest::FakeView;
using tvtest::ProbeScene;
using tvtest::SteppedClock;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvtest::purgeDirector();
        director = Director::getInstance();
        // The fixture owns the clock, and the director only points at it. TearDown purges the
        // director before the clock is destroyed.
        director->setFrameClock(&clock);
    }
    void TearDown() override { tvtest::purgeDirector(); }

    // A 960 x 640 window with the game's design resolution: a stage of 1138 x 640.
    FakeView* attachView()
    {
        // The view writes into the fixture's log, so pollInputEvents and swapBuffers interleave
        // with the scenes' calls.
        auto* view = new FakeView(&log);
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        // After this release the director holds the only reference, as
        // ViewSetsWindowSizeViewportAndEnablesEvents checks.
        view->release();
        return view;
    }

    void listenTo(const char* eventName)
    {
        auto* listener = EventListenerCustom::create(eventName, [this, eventName](EventCustom* event) {
            // Director events carry the director itself as user data.
            EXPECT_EQ(event->getUserData(), director);
            log.push_back(eventName);
        });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    void recordUpdates()
    {
        director->getScheduler()->schedulePerFrame(
            [this](float dt) {
                log.push_back("update");
                // Recording each delta lets tests check the exact step the clock gave.
                deltas.push_back(dt);
            },
            this, 0, false);
    }

    void frame()
    {
        // One tick is 1/60 s at the clock's default rate. A loop whose clock has not moved is
        // skipped, so the tick comes first.
        clock.advance();
        director->mainLoop();
    }

    SteppedClock clock;
    CallLog log;
    std::vector<float> deltas;
    Director* director = nullptr;
};

bool contains(const CallLog& log, const std::string& call)
{
    return std::find(log.begin(), log.end(), call) != log.end();
}

TEST_F(DirectorTest, FrameRunsItsStepsInOrder)
{
    attachView();
    listenTo(Director::EVENT_AFTER_UPDATE);
    listenTo(Director::EVENT_AFTER_VISIT);
    listenTo(Director::EVENT_AFTER_DRAW);
    recordUpdates();
    director->runWithScene(ProbeScene::create("a", &log));
    // The first loop after runWithScene is skipped, so it is run once before the log is cleared.
    director->mainLoop();
    log.clear();

    frame();

    // In one frame the pending scene enters after the after-update event and before it is first
    // visited.
    const CallLog expected { "pollInputEvents", "update", "director_after_update", "a.onEnter",
        "a.onEnterTransitionDidFinish", "a.visit", "director_after_visit", "director_after_draw",
        "swapBuffers" };
    EXPECT_EQ(log, expected);
    // Only the drawn frame counts, because the skipped first loop adds none.
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, FirstLoopAfterRunIsSkippedButEmptiesThePool)
{
    attachView();
    recordUpdates();
    director->runWithScene(ProbeScene::create("a", &log));
    log.clear();
    // An autoreleased scene nobody holds, used to see whether the skipped loop still drains the
    // pool.
    auto* orphan = engine::Scene::create();
    ASSERT_NE(orphan, nullptr);
    auto* pool = engine::PoolManager::getInstance()->getCurrentPool();
    ASSERT_TRUE(pool->contains(orphan));

    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pool->size(), 0u);
    // After the skipped loop the scene given to runWithScene is still not running.
    EXPECT_EQ(director->getRunningScene(), nullptr);

    frame();
    EXPECT_TRUE(contains(log, "update"));
    EXPECT_TRUE(contains(log, "a.visit"));
}

TEST_F(DirectorTest, SteppedClockGivesExactDeltas)
{
    recordUpdates();
    director->startAnimation();
    director->mainLoop();
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_EQ(deltas.size(), 5u);
    for (float dt : deltas) {
        // With 60 ticks per second and one tick per frame, each delta is exactly 1/60.
        EXPECT_EQ(dt, 1.0f / 60.0f);
    }

    // A loop without the clock moving is skipped whole.
    director->mainLoop();
    EXPECT_EQ(deltas.size(), 5u);
}

TEST_F(DirectorTest, FrameWithoutSceneStillRendersAndSwaps)
{
    attachView();
    listenTo(Director::EVENT_AFTER_VISIT);
    listenTo(Director::EVENT_AFTER_DRAW);
    director->startAnimation();
    director->mainLoop();
    frame();
    EXPECT_EQ(log, (CallLog { "pollInputEvents", "director_after_draw", "swapBuffers" }));
}

TEST_F(DirectorTest, PausedDirectorDrawsWithoutUpdating)
{
    attachView();
    listenTo(Director::EVENT_AFTER_UPDATE);
    recordUpdates();
    director->startAnimation();
    director->mainLoop();

    director->pause();
    // Pausing switches to a 4 frames-per-second interval, 0.25 s.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    log.clear();
    // The new interval restarts the animation: one frame with delta time 0.
    frame();
    EXPECT_TRUE(log.empty());
    frame();
    // While paused, a frame still polls input and swaps, but no update or after-update event runs.
    EXPECT_EQ(log, (CallLog { "pollInputEvents", "swapBuffers" }));

    director->resume();
    // Resuming restores the 60 frames-per-second interval.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    log.clear();
    // The frame after a resume has delta time 0.
    frame();
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_TRUE(contains(log, "update"));
}

TEST_F(DirectorTest, ReplaceTwiceInOneFrameCleansTheFirstPendingScene)
{
    director->runWithScene(ProbeScene::create("a", &log));
    director->mainLoop();
    frame();
    log.clear();

    director->replaceScene(ProbeScene::create("b", &log));
    director->replaceScene(ProbeScene::create("c", &log));
    // Replacing b with c before any frame runs cleans b up at once, though b stays alive until the
    // pool drains.
    EXPECT_EQ(log, (CallLog { "b.cleanup" }));
    log.clear();

    // b goes with the autorelease pool at the end of the frame.
    frame();
    // a leaves and is destroyed as c takes over. b is destroyed last, when the pool drains at the
    // end of the frame.
    const CallLog expected { "a.onExitTransitionDidStart", "a.onExit", "a.cleanup", "a.destroyed",
        "c.onEnter", "c.onEnterTransitionDidFinish", "c.visit", "b.destroyed" };
    EXPECT_EQ(log, expected);
}

// A transition that records its own entering and leaving under its name and
// hands over when the test calls finish().
class ProbeTransition : public engine::TransitionScene {
public:
    static ProbeTransition* create(const std::string& name, CallLog* log, engine::Scene* in)
    {
        auto* transition = new ProbeTransition(name, log);
        // EXPECT_TRUE records a failure without stopping, so create still returns the transition.
        EXPECT_TRUE(transition->initWithDuration(0.5f, in));
        transition->autorelease();
        return transition;
    }
    void onEnter() override
    {
        record("onEnter");
        TransitionScene::onEnter();
    }
    void onExit() override
    {
        record("onExit");
        TransitionScene::onExit();
    }
    void cleanup() override
    {
        record("cleanup");
        TransitionScene::cleanup();
    }

private:
    ProbeTransition(std::string name, CallLog* log)
        : _name(std::move(name))
        , _log(log)
    {
    }
    void record(const char* call) { _log->push_back(_name + "." + call); }

    std::string _name;
    CallLog* _log;
};

// The entering and leaving calls of the log, without visits and deletions.
CallLog lifecycle(const CallLog& log)
{
    CallLog calls;
    for (const std::string& call : log) {
        // Visits and destructions are dropped because their number and timing depend on how many
        // frames run.
        if (call.find(".visit") == std::string::npos && call.find(".destroyed") == std::string::npos) {
            calls.push_back(call);
        }
    }
    return calls;
}

TEST_F(DirectorTest, AReplaceDuringASwitchWaitsForTheSwitchAndEntersInTheNextFrame)
{
    director->runWithScene(ProbeScene::create("hub", &log));
    director->mainLoop();
    frame();
    ProbeScene* act = ProbeScene::create("act", &log);
    // The act leads on as soon as it has entered, from the fade's exit.
    ProbeScene* round = nullptr;
    ProbeTransition* second = nullptr;
    // act asks for the second fade from inside its own entry, while the first fade is still
    // switching scenes.
    act->whenEntered = [&] {
        round = ProbeScene::create("round", &log);
        second = ProbeTransition::create("fade2", &log, round);
        director->replaceScene(second);
    };
    ProbeTransition* first = ProbeTransition::create("fade1", &log, act);
    director->replaceScene(first);
    frame();
    log.clear();

    // finish hands over to act. The loop allows up to five frames for the switch, and the
    // assertion below stops the test if it never happens.
    first->finish();
    for (int f = 0; f < 5 && director->getRunningScene() != act; ++f) {
        frame();
    }
    ASSERT_EQ(director->getRunningScene(), act);
    ASSERT_NE(second, nullptr);
    // The deferred replace ran after the switch, so the scene the second fade leaves is act, not
    // the first fade or hub.
    EXPECT_EQ(second->getOutScene(), act) << "the second fade leaves the scene the switch brought in";
    EXPECT_EQ(lifecycle(log),
        (CallLog { "fade1.onExit", "hub.onExit", "act.onEnterTransitionDidFinish", "fade1.cleanup", "hub.cleanup" }));
    log.clear();

    frame();
    ASSERT_EQ(director->getRunningScene(), second);
    // The deferred replace only runs in the following frame.
    EXPECT_EQ(lifecycle(log), (CallLog { "fade2.onEnter", "act.onExitTransitionDidStart", "round.onEnter" }));
    log.clear();

    second->finish();
    for (int f = 0; f < 5 && director->getRunningScene() != round; ++f) {
        frame();
    }
    ASSERT_EQ(director->getRunningScene(), round);
    EXPECT_EQ(lifecycle(log),
        (CallLog { "fade2.onExit", "act.onExit", "round.onEnterTransitionDidFinish", "fade2.cleanup", "act.cleanup" }));
}

TEST_F(DirectorTest, OfTwoReplacesDuringASwitchTheLastWinsAndTheFirstIsCleanedUp)
{
    director->runWithScene(ProbeScene::create("a", &log));
    director->mainLoop();
    frame();
    ProbeScene* b = ProbeScene::create("b", &log);
    b->whenEntered = [&] {
        director->replaceScene(ProbeScene::create("c", &log));
        director->replaceScene(ProbeScene::create("d", &log));
    };
    director->replaceScene(b);
    log.clear();

    frame();
    EXPECT_EQ(director->getRunningScene(), b);
    // d replaced c before the switch ended, so c is cleaned up in this frame and d enters in the
    // next.
    EXPECT_EQ(lifecycle(log),
        (CallLog { "a.onExitTransitionDidStart", "a.onExit", "a.cleanup", "b.onEnter", "b.onEnterTransitionDidFinish",
            "c.cleanup" }));
    log.clear();
    frame();
    EXPECT_EQ(lifecycle(log),
        (CallLog { "b.onExitTransitionDidStart", "b.onExit", "b.cleanup", "d.onEnter", "d.onEnterTransitionDidFinish" }));
}

// Stack changes asked for by the scene a fade brings in, either as soon as it
// has entered, from inside the fade's exit (deferred: each waits, and they
// are taken in order once the switch is done), or once it runs (immediate).
// Either way the frame after shows the same scenes: a scene taken off the
// stack gets cleanup, one left on it (pushed over) keeps its actions for its
// return, and popping walks back down the stack they left.
TEST_F(DirectorTest, StackChangesRunInOrderAndCleanUpTheScenesTheyTakeOff)
{
    enum class Change { Push, Pop, Replace };
    struct Case {
        const char* name;
        std::vector<std::pair<Change, std::string>> changes;
        // The running scene after the frame that follows the changes, then
        // after each pop; the last pop ends the director.
        std::vector<std::string> walk;
        // The scenes cleaned up by then (the fade and the scene it left aside), in order.
        CallLog cleanedUp;
    };
    // Example, "push then replace": y is pushed over act, then replaced by x. The stack reads x,
    // act, base from the top, and y is the one cleaned up.
    const std::vector<Case> cases {
        { "push", { { Change::Push, "menu" } }, { "menu", "act", "base" }, {} },
        { "pop", { { Change::Pop, "" } }, { "base" }, { "act.cleanup" } },
        { "replace then push", { { Change::Replace, "x" }, { Change::Push, "y" } }, { "y", "x", "base" },
            { "act.cleanup" } },
        { "push then replace", { { Change::Push, "y" }, { Change::Replace, "x" } }, { "x", "act", "base" },
            { "y.cleanup" } },
        { "several in a row",
            { { Change::Push, "p" }, { Change::Push, "q" }, { Change::Pop, "" }, { Change::Push, "r" } },
            { "r", "p", "act", "base" }, {} },
        { "pop then replace", { { Change::Pop, "" }, { Change::Replace, "x" } }, { "x" },
            { "base.cleanup", "act.cleanup" } },
    };
    // One case; a failed step ends the case, not the test.
    auto walk = [&](const Case& c, bool deferred) {
        // Each run needs a fresh director, because the previous run ended its director with the
        // last pop.
        tvtest::purgeDirector();
        log.clear();
        director = Director::getInstance();
        director->setFrameClock(&clock);
        std::map<std::string, ProbeScene*> scenes;
        // Scenes are kept by name so each walk step can be compared by pointer.
        auto make = [&](const std::string& name) { return scenes[name] = ProbeScene::create(name, &log); };

        director->runWithScene(make("base"));
        director->mainLoop();
        frame();
        // The stack is now hub over base. The fade below replaces hub, so act ends up directly
        // over base.
        director->pushScene(make("hub"));
        frame();
        ProbeScene* act = make("act");
        bool asked = false;
        // Whether the stack was as before right after the changes were asked.
        bool stackAsBefore = false;
        auto ask = [&] {
            asked = true;
            std::vector<ProbeScene*> added;
            for (const auto& [change, name] : c.changes) {
                switch (change) {
                case Change::Push:
                    director->pushScene(added.emplace_back(make(name)));
                    break;
                case Change::Pop:
                    director->popScene();
                    break;
                case Change::Replace:
                    director->replaceScene(added.emplace_back(make(name)));
                    break;
                }
            }
            // True only if act is still on the stack and none of the scenes just asked for has
            // been put on it yet.
            stackAsBefore = director->isOnSceneStack(act)
                && std::none_of(added.begin(), added.end(), [&](ProbeScene* scene) {
                       return director->isOnSceneStack(scene);
                   });
        };
        act->whenEntered = [&] {
            // asked stops the changes from repeating when a later pop brings act back and it
            // enters again.
            if (deferred && !asked) {
                ask();
            }
        };
        ProbeTransition* fade = ProbeTransition::create("fade", &log, act);
        director->replaceScene(fade);
        frame();
        fade->finish();
        for (int f = 0; f < 5 && director->getRunningScene() != act; ++f) {
            frame();
        }
        ASSERT_EQ(director->getRunningScene(), act);
        // Immediate case: the changes are asked between frames, once act is running.
        if (!deferred) {
            ask();
        }
        ASSERT_TRUE(asked);
        EXPECT_EQ(stackAsBefore, deferred) << (deferred ? "asked during the switch, the changes must wait for its end"
                                                        : "asked between frames, the changes take effect at once");

        frame();
        CallLog cleanedUp;
        for (const std::string& call : log) {
            // Fade and hub are cleaned up in every case, so they are filtered out before
            // comparing.
            if (call.ends_with(".cleanup") && !call.starts_with("fade.") && !call.starts_with("hub.")) {
                cleanedUp.push_back(call);
            }
        }
        EXPECT_EQ(cleanedUp, c.cleanedUp);
        for (std::size_t i = 0; i < c.walk.size(); ++i) {
            ASSERT_EQ(director->getRunningScene(), scenes[c.walk[i]]) << "step " << i << ": " << c.walk[i];
            EXPECT_FALSE(contains(log, c.walk[i] + ".cleanup"))
                << "step " << i << ": " << c.walk[i] << " came back cleaned up, its actions and timers gone";
            // Each pop takes effect at the next frame. The final pop ends the director, which is
            // checked after the loop.
            director->popScene();
            frame();
        }
        EXPECT_EQ(Director::existingInstance(), nullptr) << "the last pop ends the director";
    };
    for (const Case& c : cases) {
        for (const bool deferred : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (deferred ? ", deferred" : ", immediate"));
            walk(c, deferred);
        }
    }
}

// A scene pushed over the one a fade brings in leaves it entered but not
// cleaned up, and popping it brings that scene back without a second entry
// in between.
TEST_F(DirectorTest, APushDuringASwitchKeepsTheSwitchedSceneUnderIt)
{
    director->runWithScene(ProbeScene::create("hub", &log));
    director->mainLoop();
    frame();
    ProbeScene* act = ProbeScene::create("act", &log);
    ProbeScene* menu = nullptr;
    act->whenEntered = [&] {
        // menu is only created once, so act entering again after menu is popped does not push a
        // second menu.
        if (!menu) {
            menu = ProbeScene::create("menu", &log);
            director->pushScene(menu);
        }
    };
    ProbeTransition* fade = ProbeTransition::create("fade", &log, act);
    director->replaceScene(fade);
    frame();
    fade->finish();
    for (int f = 0; f < 5 && director->getRunningScene() != act; ++f) {
        frame();
    }
    ASSERT_EQ(director->getRunningScene(), act);
    log.clear();

    frame();
    EXPECT_EQ(director->getRunningScene(), menu);
    // act exits but gets no cleanup, because it stays on the stack under menu.
    EXPECT_EQ(lifecycle(log),
        (CallLog { "act.onExitTransitionDidStart", "act.onExit", "menu.onEnter", "menu.onEnterTransitionDidFinish" }));
    log.clear();

    director->popScene();
    frame();
    EXPECT_EQ(director->getRunningScene(), act);
    // act enters again on its return, after having no entry while it was covered.
    EXPECT_EQ(lifecycle(log),
        (CallLog { "menu.onExitTransitionDidStart", "menu.onExit", "menu.cleanup", "act.onEnter",
            "act.onEnterTransitionDidFinish" }));
}

TEST_F(DirectorTest, PopSwitchesToTheLowerSceneAndTheLastPopEnds)
{
    auto* view = attachView();
    (void)view;
    director->runWithScene(ProbeScene::create("a", &log));
    director->mainLoop();
    frame();
    director->pushScene(ProbeScene::create("b", &log));
    frame();
    log.clear();

    director->popScene();
    frame();
    const CallLog expected { "pollInputEvents", "b.onExitTransitionDidStart", "b.onExit", "b.cleanup",
        "b.destroyed", "a.onEnter", "a.onEnterTransitionDidFinish", "a.visit", "swapBuffers" };
    EXPECT_EQ(log, expected);
    log.clear();

    director->popScene();
    frame();
    // Popping the last scene tears down: the scene exits and is destroyed, and then the view ends.
    EXPECT_EQ(log, (CallLog { "a.onExit", "a.cleanup", "a.destroyed", "view.end" }));
    EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST_F(DirectorTest, ReplaceAndPopOnEmptyStackAreIgnored)
{
    auto* scene = ProbeScene::create("a", &log);
    // With nothing running, replace and pop are ignored. The scene dies only when the pool drains.
    director->replaceScene(scene);
    director->popScene();
    EXPECT_EQ(Director::existingInstance(), director);
    director->startAnimation();
    director->mainLoop();
    frame();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log, (CallLog { "a.destroyed" }));
}

TEST_F(DirectorTest, PurgeTearsDownInOrder)
{
    attachView();
    int timerRuns = 0;
    // A zero-interval timer that would fire on every frame. It must not run during the frame that
    // ends the director.
    director->getScheduler()->schedule([&timerRuns](float) { ++timerRuns; }, this, 0.0f, false, "probe");
    director->runWithScene(ProbeScene::create("a", &log));
    director->mainLoop();
    frame();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // Retained so the dispatcher can still be inspected after the director is gone.
    dispatcher->retain();
    log.clear();

    director->end();
    frame();
    // end takes effect at the next loop: the scene exits and is destroyed before the view ends.
    EXPECT_EQ(log, (CallLog { "a.onExit", "a.cleanup", "a.destroyed", "view.end" }));
    EXPECT_EQ(Director::existingInstance(), nullptr);
    EXPECT_FALSE(dispatcher->isEnabled());
    dispatcher->release();
    EXPECT_EQ(timerRuns, 0);
}

// Nodes whose actions still run when the director ends (one never added, one
// taken off the stage without clean-up, with a child) go with it, although
// the action manager and they hold each other.
TEST_F(DirectorTest, PurgeLetsGoOfNodesThatStillRunActions)
{
    director->runWithScene(ProbeScene::create("stage", &log));
    director->mainLoop();
    frame();
    auto forever = [] { return engine::RepeatForever::create(engine::DelayTime::create(1.0f)); };
    ProbeScene* orphan = ProbeScene::create("orphan", &log);
    orphan->runAction(forever());
    ProbeScene* detached = ProbeScene::create("detached", &log);
    detached->addChild(ProbeScene::create("child", &log));
    director->getRunningScene()->addChild(detached);
    detached->runAction(forever());
    frame();
    // Removed without cleanup, so its action keeps running and keeps the node alive.
    detached->removeFromParentAndCleanup(false);
    frame();
    EXPECT_FALSE(contains(log, "orphan.destroyed"));
    EXPECT_FALSE(contains(log, "detached.destroyed"));

    director->end();
    frame();
    EXPECT_TRUE(contains(log, "orphan.destroyed"));
    EXPECT_TRUE(contains(log, "detached.destroyed"));
    EXPECT_TRUE(contains(log, "child.destroyed"));
}

TEST_F(DirectorTest, ViewSetsWindowSizeViewportAndEnablesEvents)
{
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    FakeView* view = attachView();
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    // The SHOW_ALL stage of a 960 x 640 window is 1138 wide.
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1138.0f);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640.0f);
    EXPECT_FLOAT_EQ(view->viewport[2], 1138.0f);
    EXPECT_FLOAT_EQ(view->viewport[3], 640.0f);
    EXPECT_EQ(view->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, ProjectionsAndTheirEvent)
{
    attachView();
    listenTo(Director::EVENT_PROJECTION_CHANGED);

    director->setProjection(Director::Projection::_2D);
    Mat4 orthographic;
    // The 2-D projection is orthographic over the 1138 x 640 stage, with a depth range of -1024 to
    // 1024.
    Mat4::createOrthographicOffCenter(0, 1138, 0, 640, -1024, 1024, &orthographic);
    const Mat4 projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection.m[i], orthographic.m[i]) << i;
    }
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);

    Vec2 gl = director->convertToGL(Vec2(0, 0));
    EXPECT_NEAR(gl.x, 0.0f, 1e-3);
    // convertToGL flips y: UI y 0 on the 640-high stage becomes 640, and UI y 160 becomes 480.
    EXPECT_NEAR(gl.y, 640.0f, 1e-3);
    gl = director->convertToGL(Vec2(1138, 160));
    EXPECT_NEAR(gl.x, 1138.0f, 1e-3);
    EXPECT_NEAR(gl.y, 480.0f, 1e-3);
    Vec2 ui = director->convertToUI(Vec2(1138, 480));
    EXPECT_NEAR(ui.x, 1138.0f, 1e-3);
    EXPECT_NEAR(ui.y, 160.0f, 1e-3);

    // The 3-D camera sees the z = 0 plane a little larger than the stage.
    director->setProjection(Director::Projection::_3D);
    gl = director->convertToGL(Vec2(569, 320));
    EXPECT_NEAR(gl.x, 569.0f, 0.01);
    EXPECT_NEAR(gl.y, 320.0f, 0.01);
    gl = director->convertToGL(Vec2(100, 200));
    // Away from the centre (569, 320), a point lands slightly nearer the centre than a plain flip
    // would put it: x 100.77 instead of 100, y 439.80 instead of 440.
    EXPECT_NEAR(gl.x, 100.77f, 0.01);
    EXPECT_NEAR(gl.y, 439.80f, 0.01);
    ui = director->convertToUI(gl);
    EXPECT_NEAR(ui.x, 100.0f, 0.05);
    EXPECT_NEAR(ui.y, 200.0f, 0.05);

    // CUSTOM leaves the matrices alone but still announces the change.
    const Mat4 before = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(0,
        std::memcmp(
            before.m, director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION).m, sizeof(before.m)));
    // Three events, one each for 2-D, 3-D and CUSTOM.
    EXPECT_EQ(std::count(log.begin(), log.end(), Director::EVENT_PROJECTION_CHANGED), 3);
}

TEST_F(DirectorTest, OnlyAnAskedProjectionOfAWindowWithoutSizeIsReported)
{
    // This LogCapture shadows the fixture's CallLog, which is why the view is given this->log.
    tvtest::LogCapture log;
    // Start-up attaches the view before its design resolution gives it a size.
    auto* view = new FakeView(&this->log);
    view->setFrameSize(960, 640);
    director->setOpenGLView(view);
    view->release();
    // Attaching a view that has no size yet does not report a projection problem.
    EXPECT_EQ(log.count("setProjection"), 0);

    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(log.count("setProjection: window size 0 x 0"), 1);
}

TEST_F(DirectorTest, MatrixStacks)
{
    Mat4 translation;
    Mat4::createTranslation(1, 2, 3, &translation);
    const auto modelView = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    // 7 is not one of the named stack types.
    const auto unknown = static_cast<MATRIX_STACK_TYPE>(7);

    director->pushMatrix(modelView);
    director->loadMatrix(modelView, translation);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 2.0f);
    director->multiplyMatrix(modelView, translation);
    // Multiplying by the same translation adds its y again: 2 + 2 = 4.
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 4.0f);
    // An unknown type reads the model-view top and changes nothing.
    EXPECT_FLOAT_EQ(director->getMatrix(unknown).m[13], 4.0f);
    director->loadMatrix(unknown, Mat4::IDENTITY);
    director->pushMatrix(unknown);
    director->popMatrix(unknown);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 4.0f);

    // Pushing a given matrix is a push and a load in one.
    director->pushMatrix(modelView, translation);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 2.0f);
    director->pushMatrix(unknown, Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 2.0f);
    director->popMatrix(modelView);
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 4.0f);

    director->popMatrix(modelView);
    // Back to the bottom matrix, identity, with no y translation.
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[13], 0.0f);
    // The bottom matrix stays.
    director->popMatrix(modelView);
    // A pop on a one-matrix stack leaves identity in place.
    EXPECT_FLOAT_EQ(director->getMatrix(modelView).m[0], 1.0f);

    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE, translation);
    director->resetMatrixStack();
    // resetMatrixStack brings the texture stack back to identity.
    EXPECT_FLOAT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE).m[12], 0.0f);
}

// An Application whose lifecycle hooks do nothing, used only to receive the animation interval.
class RecordingApplication : public engine::Application {
public:
    using Application::Application;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }
};

TEST_F(DirectorTest, AnimationIntervalReachesTheApplicationOnlyWhileRunning)
{
    SteppedClock appClock(600);
    // At 600 ticks per second, 1/60 s is 10 ticks, 0.5 s is 300 and 0.1 s is 60.
    RecordingApplication application(&appClock);

    director->startAnimation();
    EXPECT_EQ(application.getAnimationIntervalTicks(), 10);

    director->stopAnimation();
    director->setAnimationInterval(0.5);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.5);
    // While animation is stopped, the new interval reaches the director but not the application,
    // which keeps 10.
    EXPECT_EQ(application.getAnimationIntervalTicks(), 10);

    director->startAnimation();
    EXPECT_EQ(application.getAnimationIntervalTicks(), 300);
    director->setAnimationInterval(0.1);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 60);
}

TEST_F(DirectorTest, StoppedDirectorDrawsNothing)
{
    attachView();
    director->startAnimation();
    director->mainLoop();
    director->stopAnimation();
    log.clear();
    frame();
    // A stopped director's loop does nothing, not even input polling.
    EXPECT_TRUE(log.empty());
}

} // namespace
