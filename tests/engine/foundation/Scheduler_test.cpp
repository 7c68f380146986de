/*
 * Exercises Scheduler, which runs per-frame updates in priority order, then keyed or selector
 * timers grouped by target, then functions posted from other threads, all within each update call.
 * The tests record calls in the fixture's log and compare the order. Many of them change the
 * schedule from inside a running callback: unscheduling, reviving, moving, adding or replacing
 * entries in the middle of a walk. In timer tests, the first update after a timer is scheduled
 * only starts it, and firing depends on the elapsed time counted after that.
 */
#include "engine/foundation/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

using engine::Scheduler;

namespace {

// A target that records every call it gets, by name, in a shared log.
class Probe : public engine::Ref {
public:
    // The log is shared with the fixture, so calls from several probes interleave in one record.
    Probe(std::vector<std::string>* log, std::string name)
        : _log(log)
        , _name(std::move(name))
    {
    }

    // Called through scheduleUpdate. It logs the bare name and keeps the dt it was given.
    void update(float dt)
    {
        _log->push_back(_name);
        lastDt = dt;
    }
    // Used as a selector timer. It logs name.tick and keeps the elapsed time the timer passed in.
    void tick(float elapsed)
    {
        _log->push_back(_name + ".tick");
        lastDt = elapsed;
    }
    void tock(float) { _log->push_back(_name + ".tock"); }

    // The most recent dt or elapsed value, read by the tests.
    float lastDt = 0.0f;

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Holds one Scheduler per test, along with the log its callbacks write to.
class SchedulerTest : public ::testing::Test {
protected:
    // A per-frame callback that logs the name.
    engine::ccSchedulerFunc logging(const std::string& name)
    {
        // The lambda captures this, so it writes to the fixture's log for as long as the scheduler
        // holds it.
        return [this, name](float) { log.push_back(name); };
    }

    // Runs n updates of dt and returns what was logged during them.
    std::vector<std::string> run(int n = 1, float dt = 0.1f)
    {
        // Only what is logged during these updates is returned, so each call to run checks its own
        // frames.
        log.clear();
        for (int i = 0; i < n; ++i) {
            scheduler.update(dt);
        }
        return log;
    }

    // Stand-ins for targets: only their addresses matter.
    int targets[8] = {};
    std::vector<std::string> log;
    // Declared after log and targets, so it is destroyed first, while the callbacks it holds can
    // still reach them.
    Scheduler scheduler;
};

using Log = std::vector<std::string>;

} // namespace

// Per-frame updates

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenRegistration)
{
    // Targets 0 and 1 share priority 5, so they run in the order they were registered.
    scheduler.schedulePerFrame(logging("p5a"), &targets[0], 5, false);
    scheduler.schedulePerFrame(logging("p5b"), &targets[1], 5, false);
    scheduler.schedulePerFrame(logging("zero1"), &targets[2], 0, false);
    scheduler.schedulePerFrame(logging("m3"), &targets[3], -3, false);
    // PRIORITY_SYSTEM runs before -3, so it lies below every other priority used here.
    scheduler.schedulePerFrame(logging("system"), &targets[4], Scheduler::PRIORITY_SYSTEM, false);
    scheduler.schedulePerFrame(logging("zero2"), &targets[5], 0, false);
    scheduler.schedulePerFrame(logging("p1"), &targets[6], 1, false);
    // The order is system, then the negative priority, then the zeros in registration order, then
    // the positives.
    EXPECT_EQ(run(), (Log { "system", "m3", "zero1", "zero2", "p1", "p5a", "p5b" }));
}

TEST_F(SchedulerTest, ScheduleUpdateCallsTheTargetsUpdateWithScaledDt)
{
    Probe probe(&log, "probe");
    // scheduleUpdate calls the target's update method every frame.
    scheduler.scheduleUpdate(&probe, 0, false);
    EXPECT_EQ(run(1, 0.5f), Log { "probe" });
    EXPECT_FLOAT_EQ(probe.lastDt, 0.5f);

    // The time scale multiplies dt: 0.5 × 0.5 = 0.25.
    scheduler.setTimeScale(0.5f);
    run(1, 0.5f);
    EXPECT_FLOAT_EQ(probe.lastDt, 0.25f);
    // The probe lives on the stack, so it is taken off the schedule before it goes out of scope.
    scheduler.unscheduleAllForTarget(&probe);
}

TEST_F(SchedulerTest, UnscheduleUpdateFromACallbackSkipsATargetNotYetRun)
{
    scheduler.schedulePerFrame(
        [this](float) {
            log.push_back("first");
            // targets[1] has not been reached in this walk yet, so removing it skips it in this
            // frame as well as later ones.
            scheduler.unscheduleUpdate(&targets[1]);
        },
        &targets[0], 0, false);
    scheduler.schedulePerFrame(logging("second"), &targets[1], 0, false);
    scheduler.schedulePerFrame(logging("third"), &targets[2], 0, false);
    // The removal is permanent: the second frame also skips "second".
    EXPECT_EQ(run(), (Log { "first", "third" }));
    EXPECT_EQ(run(), (Log { "first", "third" }));
}

TEST_F(SchedulerTest, ReRegisteringDuringUpdateRevivesTheEntry)
{
    bool revive = true;
    scheduler.schedulePerFrame(
        [&](float) {
            log.push_back("first");
            // Removing and then re-adding the same target within one walk revives the old entry.
            // The existing comment below says what stays.
            scheduler.unscheduleUpdate(&targets[1]);
            if (revive) {
                // The callback and priority of the revived entry stay.
                scheduler.schedulePerFrame(logging("replacement"), &targets[1], 7, false);
            }
        },
        &targets[0], 0, false);
    scheduler.schedulePerFrame(logging("second"), &targets[1], 0, false);
    // "second" runs, not "replacement", so the original callback and position were kept.
    EXPECT_EQ(run(), (Log { "first", "second" }));
    EXPECT_EQ(run(), (Log { "first", "second" }));

    revive = false;
    // With no revive the removal stands, and the entry is gone from later frames.
    EXPECT_EQ(run(), Log { "first" });
    EXPECT_EQ(run(), Log { "first" });
}

TEST_F(SchedulerTest, EntryAddedDuringTheWalkRunsThisFrameOnlyWhenAfterTheSuccessor)
{
    bool added = false;
    auto addLate = [&](float) {
        log.push_back("adder");
        if (!added) {
            added = true;
            // targets[7] joins priority 0 behind the entries already there.
            scheduler.schedulePerFrame(logging("late"), &targets[7], 0, false);
        }
    };

    // The adder is the last entry: its successor was read as the end, so "late" waits.
    scheduler.schedulePerFrame(addLate, &targets[0], 0, false);
    // In the first frame the adder is alone, so "late" is only reached in the next one.
    EXPECT_EQ(run(), Log { "adder" });
    EXPECT_EQ(run(), (Log { "adder", "late" }));

    // With another entry after the adder, "late" lands after that one and is reached.
    scheduler.unscheduleAll();
    added = false;
    scheduler.schedulePerFrame(addLate, &targets[0], 0, false);
    scheduler.schedulePerFrame(logging("other"), &targets[1], 0, false);
    EXPECT_EQ(run(), (Log { "adder", "other", "late" }));
}

TEST_F(SchedulerTest, ReRegisteringAtAnotherPriorityMovesTheEntry)
{
    // p1 is first in the list, followed by p3 and then moved, because the list is sorted by
    // priority.
    scheduler.schedulePerFrame(logging("p1"), &targets[0], 1, false);
    scheduler.schedulePerFrame(logging("moved"), &targets[1], 5, false);
    scheduler.schedulePerFrame(logging("p3"), &targets[2], 3, false);
    // The list's first entry has priority 1; the request must still take effect.
    scheduler.schedulePerFrame(logging("moved"), &targets[1], 1, false);
    // Re-registering at priority 1 puts moved behind p1 and ahead of p3.
    EXPECT_EQ(run(), (Log { "p1", "moved", "p3" }));

    // The same priority again revives in place and keeps the first callback.
    scheduler.schedulePerFrame(logging("ignored"), &targets[1], 1, false);
    EXPECT_EQ(run(), (Log { "p1", "moved", "p3" }));

    scheduler.schedulePerFrame(logging("negative"), &targets[1], -2, false);
    // Priority -2 moves the entry ahead of p1, so it now runs first.
    EXPECT_EQ(run(), (Log { "negative", "p1", "p3" }));
}

TEST_F(SchedulerTest, UnscheduleAllRemovesEveryPriorityAndTimer)
{
    scheduler.schedulePerFrame(logging("system"), &targets[0], Scheduler::PRIORITY_SYSTEM, false);
    scheduler.schedulePerFrame(logging("zero"), &targets[1], 0, false);
    scheduler.schedulePerFrame(logging("pos"), &targets[2], 4, false);
    // A timer, to show that unscheduleAll clears timers as well as every per-frame priority.
    scheduler.schedule(logging("timer"), &targets[3], 0.0f, false, "k");
    run(2);
    scheduler.unscheduleAll();
    // Three more updates log nothing.
    EXPECT_EQ(run(3), Log {});
}

TEST_F(SchedulerTest, TargetDeletingItselfFromItsOwnUpdateIsNeverCalledAgain)
{
    // Like a node that removes itself with cleanup during its update.
    class SelfDeleting : public engine::Ref {
    public:
        SelfDeleting(Scheduler* scheduler, std::vector<std::string>* log)
            : _scheduler(scheduler)
            , _log(log)
        {
        }
        void update(float)
        {
            _log->push_back("self");
            // Removes the update and the tick timer while the object is still alive.
            _scheduler->unscheduleAllForTarget(this);
            // Drops the only reference, so the object is deleted inside its own update.
            release();
        }
        void tick(float) { _log->push_back("tick"); }

    private:
        Scheduler* _scheduler;
        std::vector<std::string>* _log;
    };
    auto* target = new SelfDeleting(&scheduler, &log);
    scheduler.scheduleUpdate(target, 0, false);
    // The tick timer would fire from the second update, but the target removes itself in the
    // first, so "tick" never appears.
    scheduler.schedule(schedule_selector(SelfDeleting::tick), target, 0.0f, false);
    scheduler.schedulePerFrame(logging("next"), &targets[0], 0, false);
    // "self" appears once, and "next" still runs in every frame, including the one where the
    // target deleted itself.
    EXPECT_EQ(run(3), (Log { "self", "next", "next", "next" }));
}

// Timers

TEST_F(SchedulerTest, IntervalZeroTimerFiresFromTheSecondUpdateWithThatUpdatesDt)
{
    std::vector<float> elapsed;
    // An interval of 0 fires on each update after the starting one.
    scheduler.schedule([&](float e) { elapsed.push_back(e); }, &targets[0], 0.0f, false, "every");
    scheduler.update(0.1f);
    // The first update only starts the timer.
    EXPECT_TRUE(elapsed.empty());
    scheduler.update(0.2f);
    scheduler.update(0.3f);
    ASSERT_EQ(elapsed.size(), 2u);
    // Each firing reports the dt of the update it happened in.
    EXPECT_FLOAT_EQ(elapsed[0], 0.2f);
    EXPECT_FLOAT_EQ(elapsed[1], 0.3f);
}

TEST_F(SchedulerTest, IntervalTimerDropsTheExcessAfterFiring)
{
    std::vector<int> firedAt;
    std::vector<float> elapsed;
    int frame = 0;
    scheduler.schedule(
        [&](float e) {
            firedAt.push_back(frame);
            elapsed.push_back(e);
        },
        &targets[0], 1.0f, false, "second");
    // Frames of 0.4 s against an interval of 1.0: frame 1 starts the timer, and frames 2–4 add up
    // to 1.2, so it fires in frame 4.
    for (frame = 1; frame <= 7; ++frame) {
        scheduler.update(0.4f);
    }
    // After firing at 1.2 the excess 0.2 is dropped, so frames 5–7 reach 1.2 again and it fires in
    // frame 7, not frame 6.
    EXPECT_EQ(firedAt, (std::vector<int> { 4, 7 }));
    // The reported elapsed time is the full 1.2, including the excess.
    EXPECT_NEAR(elapsed[0], 1.2f, 1e-5f);
}

TEST_F(SchedulerTest, RepeatAndDelayFireTheRightNumberOfTimesThenRemoveTheTimer)
{
    struct Case {
        unsigned int repeat;
        float delay;
        float interval;
        std::vector<int> firingFrames;
    };
    // Frames of 0.125 s; frame 1 only starts the timers.
    const Case cases[] = {
        { 0, 0.5f, 0.0f, { 5 } },
        { 2, 0.0f, 0.0f, { 2, 3, 4 } },
        // The delay's excess is carried: 0.375 - 0.3 = 0.075 toward the interval of 0.3.
        { 1, 0.3f, 0.3f, { 4, 6 } },
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Probe probe(&log, "p");
        std::vector<int> frames;
        int frame = 0;
        scheduler.schedule(
            [&](float) { frames.push_back(frame); }, &probe, c.interval, c.repeat, c.delay, false, "once");
        // With repeat 2 and interval 0, there are 1 + 2 = 3 firings, in frames 2–4.
        scheduler.schedule(schedule_selector(Probe::tick), &probe, c.interval, c.repeat, c.delay, false);
        for (frame = 1; frame <= 20; ++frame) {
            scheduler.update(0.125f);
        }
        EXPECT_EQ(frames, c.firingFrames) << "repeat " << c.repeat << " delay " << c.delay;
        // Once a timer has used up its repeats it is unscheduled.
        EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tick), &probe));
    }
}

TEST_F(SchedulerTest, SchedulingTheSameKeyTwiceOnlyChangesTheInterval)
{
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &targets[0], 0.0f, false, "k");
    // Same key, same target: only the new interval of 0.25 is taken, and this callback is never
    // stored.
    scheduler.schedule([&](float) { fired += 100; }, &targets[0], 0.25f, false, "k");
    run(4);
    // Started, then 0.1, 0.2, 0.3: one firing, by the first callback.
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, RenewingAKeyKeepsThePendingDelayAndTakesTheNewInterval)
{
    Scheduler scheduler;
    std::vector<int> frames;
    int frame = 0;
    auto record = [&](float) { frames.push_back(frame); };
    // Frames of 0.125 s; frame 1 only starts the timer.
    scheduler.schedule(record, &targets[0], 1.0f, Scheduler::REPEAT_FOREVER, 0.3f, false, "k");
    for (frame = 1; frame <= 10; ++frame) {
        if (frame == 2) {
            // Renewing the key before frame 2 keeps the 0.3 delay that is already pending, ignores
            // the new 5.0 delay, and takes the 0.25 interval.
            scheduler.schedule(record, &targets[0], 0.25f, Scheduler::REPEAT_FOREVER, 5.0f, false, "k");
        }
        scheduler.update(0.125f);
    }
    // The delay of 0.3 ends in frame 4 (its excess carried), then every 0.25.
    EXPECT_EQ(frames, (std::vector<int> { 4, 6, 8, 10 }));
}

TEST_F(SchedulerTest, SelectorTimersAreToldApartBySelector)
{
    Probe probe(&log, "p");
    // Selector timers are keyed by selector, so tick and tock live side by side on the same probe.
    scheduler.schedule(schedule_selector(Probe::tick), &probe, 0.0f, false);
    scheduler.schedule(schedule_selector(Probe::tock), &probe, 0.0f, false);
    EXPECT_TRUE(scheduler.isScheduled(schedule_selector(Probe::tick), &probe));
    // The first update starts both timers, and the second fires them in the order they were added.
    EXPECT_EQ(run(2), (Log { "p.tick", "p.tock" }));
    // tick stored the elapsed time, which for an interval of 0 is the frame's 0.1.
    EXPECT_FLOAT_EQ(probe.lastDt, 0.1f);

    scheduler.unschedule(schedule_selector(Probe::tick), &probe);
    EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tick), &probe));
    EXPECT_EQ(run(), Log { "p.tock" });
    scheduler.unscheduleAllForTarget(&probe);
}

TEST_F(SchedulerTest, TimerTargetsRunInOrderOfFirstAddition)
{
    for (int i : { 2, 0, 1 }) {
        // The targets are added in the order 2, 0, 1, and that order is kept, not sorted by
        // address.
        scheduler.schedule(logging("t" + std::to_string(i)), &targets[i], 0.0f, false, "k");
    }
    // More timers of an existing target do not move it.
    scheduler.schedule(logging("t2b"), &targets[2], 0.0f, false, "k2");
    // t2b runs with its target, right after t2.
    EXPECT_EQ(run(2), (Log { "t2", "t2b", "t0", "t1" }));

    // Removing one target keeps the others' order; a target that comes back goes last.
    scheduler.unschedule("k", &targets[0]);
    scheduler.schedule(logging("t0"), &targets[0], 0.0f, false, "k");
    // After the first run, t0's timer starts anew and has not fired, so it only shows in the
    // second frame, at the end.
    EXPECT_EQ(run(2), (Log { "t2", "t2b", "t1", "t2", "t2b", "t1", "t0" }));
}

TEST_F(SchedulerTest, TimerUnschedulingItselfFinishesAndTheNextTimerStillRuns)
{
    // A 64-character copy inside the closure would read wrongly if the closure were destroyed
    // while it was still running.
    std::string captured(64, 'x');
    scheduler.schedule(
        [&, captured](float) {
            // Removing the timer that is running right now.
            scheduler.unschedule("self", &targets[0]);
            // The running timer (and this closure) must outlive the unschedule.
            log.push_back("self " + std::to_string(captured.size()));
        },
        &targets[0], 0.0f, false, "self");
    scheduler.schedule(logging("next"), &targets[0], 0.0f, false, "next");
    // The first update starts both timers, and in the second the self-removing timer fires and
    // then next still fires.
    EXPECT_EQ(run(2), (Log { "self 64", "next" }));
    // The self timer stays removed.
    EXPECT_EQ(run(), Log { "next" });
}

TEST_F(SchedulerTest, TimerUnschedulingItsWholeTargetStopsItsOtherTimers)
{
    scheduler.schedule(logging("before"), &targets[0], 0.0f, false, "before");
    scheduler.schedule(
        [this](float) {
            log.push_back("killer");
            // Removes every timer of the current target, including the one that is running, which
            // still finishes.
            scheduler.unscheduleAllForTarget(&targets[0]);
            log.push_back("killer done");
        },
        &targets[0], 0.0f, false, "killer");
    scheduler.schedule(logging("after"), &targets[0], 0.0f, false, "after");
    scheduler.schedule(logging("other"), &targets[1], 0.0f, false, "k");
    // "after" never runs, while the other target's timers carry on.
    EXPECT_EQ(run(2), (Log { "before", "killer", "killer done", "other" }));

    // The entry is gone: scheduling again makes a new one, which takes the paused flag.
    scheduler.schedule(logging("again"), &targets[0], 0.0f, true, "again");
    // The new timer is paused, so only "other" runs.
    EXPECT_EQ(run(2), (Log { "other", "other" }));
    scheduler.resumeTarget(&targets[0]);
    // After resuming, the first update starts the timer and the second fires it.
    EXPECT_EQ(run(2), (Log { "other", "other", "again" }));
}

TEST_F(SchedulerTest, TimerUnschedulingEverythingStopsTheRestOfTheFrame)
{
    scheduler.schedulePerFrame(logging("frame"), &targets[0], 0, false);
    scheduler.schedule(
        [this](float) {
            log.push_back("purge");
            scheduler.unscheduleAll();
        },
        &targets[1], 0.0f, false, "purge");
    scheduler.schedule(logging("same target"), &targets[1], 0.0f, false, "later");
    scheduler.schedule(logging("other target"), &targets[2], 0.0f, false, "k");
    // Frame 1 runs "frame" and starts the timers. In frame 2, "frame" runs first and purge clears
    // everything, so no timer after it runs.
    EXPECT_EQ(run(2), (Log { "frame", "frame", "purge" }));
    // Nothing is left to run.
    EXPECT_EQ(run(2), Log {});
}

TEST_F(SchedulerTest, TimerRemovingAnotherTargetsTimersTakesEffectAtOnce)
{
    scheduler.schedule(
        [this](float) {
            log.push_back("a");
            // Removes targets that come later in this same walk, so b and c are skipped in this
            // frame.
            scheduler.unscheduleAllForTarget(&targets[1]);
            scheduler.unschedule("k", &targets[2]);
        },
        &targets[0], 0.0f, false, "k");
    scheduler.schedule(logging("b"), &targets[1], 0.0f, false, "k");
    scheduler.schedule(logging("c"), &targets[2], 0.0f, false, "k");
    scheduler.schedule(logging("d"), &targets[3], 0.0f, false, "k");
    // Only d is left to run after a.
    EXPECT_EQ(run(2), (Log { "a", "d" }));
}

TEST_F(SchedulerTest, OneShotReplacingItselfUnderTheSameKeyKeepsTheReplacement)
{
    int replacementFired = 0;
    scheduler.schedule(
        [&](float) {
            log.push_back("first");
            scheduler.unschedule("k", &targets[0]);
            // A one-shot (repeat 0) that puts a new timer under its own key: the replacement is
            // expected to survive the end of the firing timer.
            scheduler.schedule([&](float) { ++replacementFired; }, &targets[0], 0.0f, 0, 0.0f, false, "k");
        },
        &targets[0], 0.0f, 0, 0.0f, false, "k");
    run(4);
    EXPECT_EQ(log, Log { "first" });
    // The original ran once and the replacement ran once within the four updates.
    EXPECT_EQ(replacementFired, 1);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsElapsedTimeUntilResumed)
{
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &targets[0], 1.0f, false, "k");
    scheduler.schedulePerFrame(logging("frame"), &targets[0], 0, false);
    run(3, 0.4f); // started, 0.4, 0.8
    // Pausing stops both the per-frame callback and the timer of this target, and keeps the 0.8 s
    // the timer has counted.
    scheduler.pauseTarget(&targets[0]);
    // Ten paused frames log nothing and the timer does not fire.
    EXPECT_EQ(run(10, 0.4f), Log {});
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&targets[0]);
    run(1, 0.4f);
    // After resuming, one more 0.4 gives 0.8 + 0.4 = 1.2 ≥ 1.0, so it fires.
    EXPECT_EQ(fired, 1);

    // The paused argument is ignored once the target has timers.
    scheduler.schedule([&](float) { fired += 10; }, &targets[0], 0.0f, true, "k2");
    run(2);
    // The new timer starts and then fires once, adding 10. The 1.0 timer counted only 0.2 since it
    // fired, so it does not fire again.
    EXPECT_EQ(fired, 11);
}

TEST_F(SchedulerTest, EmptyKeyAndNullTargetsAreRefused)
{
    // Timers with an empty key or a null target, and per-frame entries with a null target, are
    // never registered.
    scheduler.schedule(logging("nokey"), &targets[0], 0.0f, false, "");
    scheduler.schedule(logging("notarget"), nullptr, 0.0f, false, "k");
    scheduler.schedulePerFrame(logging("noframe"), nullptr, 0, false);
    EXPECT_EQ(run(3), Log {});
    // Calls with a null target are made only to show that they return.
    scheduler.unscheduleAllForTarget(nullptr);
    scheduler.pauseTarget(nullptr);
}

// Cross-thread queue

TEST_F(SchedulerTest, PostedFunctionsRunAfterUpdatesAndTimersInPostingOrder)
{
    scheduler.schedulePerFrame(logging("frame"), &targets[0], 0, false);
    scheduler.schedule(logging("timer"), &targets[1], 0.0f, false, "k");
    // This update starts the timer, so the timer fires in the run below.
    scheduler.update(0.1f);

    std::thread poster([this] {
        for (int i = 0; i < 3; ++i) {
            // Called from a non-main thread, so the function is queued for the next update.
            scheduler.performFunctionInMainThread([this, i] { log.push_back("posted" + std::to_string(i)); });
        }
    });
    // Joining makes sure all three posts are queued before the update.
    poster.join();
    // Queued functions run after the per-frame updates and timers, in the order they were posted.
    EXPECT_EQ(run(), (Log { "frame", "timer", "posted0", "posted1", "posted2" }));
    // The queue was emptied by the previous update.
    EXPECT_EQ(run(), (Log { "frame", "timer" }));
}

TEST_F(SchedulerTest, FunctionPostedWhileDrainingWaitsForTheNextUpdate)
{
    scheduler.performFunctionInMainThread([this] {
        log.push_back("outer");
        // Posted while the queue is being drained, so it is held for the next update.
        scheduler.performFunctionInMainThread([this] { log.push_back("inner"); });
    });
    EXPECT_EQ(run(), Log { "outer" });
    EXPECT_EQ(run(), Log { "inner" });
}

TEST(SchedulerThreads, ConcurrentPostersLoseNothing)
{
    Scheduler scheduler;
    std::atomic<int> ran { 0 };
    std::vector<std::thread> posters;
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kPosts; ++i) {
                // Four threads post 500 functions each, for 2000 in all.
                scheduler.performFunctionInMainThread([&ran] { ++ran; });
            }
        });
    }
    // Drain while the posters are still running.
    while (ran.load() < kThreads * kPosts) {
        // Updates run while the posters may still be adding, so draining and posting happen at the
        // same time.
        scheduler.update(0.016f);
        std::this_thread::yield();
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // One more update after the joins. The count stays at 2000, so no function ran twice.
    scheduler.update(0.016f);
    EXPECT_EQ(ran.load(), kThreads * kPosts);
}
