#pragma once

#include "engine/foundation/Ref.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler;
struct RefArray;

// A scheduled callback; receives the elapsed time in seconds.
using ccSchedulerFunc = std::function<void(float)>;
// A member function of a Ref-derived target taking the elapsed seconds.
using SEL_SCHEDULE = void (Ref::*)(float);

// Turns a member function of a Ref-derived class into a SEL_SCHEDULE.
#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)

// A repeating or one-shot timer owned by the scheduler. Times are seconds.
// repeat 0 fires once, n fires n + 1 times, Scheduler::REPEAT_FOREVER forever.
// A new timer's first update only starts it (elapsed -1 -> 0); it fires at the
// earliest on the following update.
class Timer : public Ref {
public:
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);

    // Advances the timer by dt seconds and fires it when due; cancels it once it
    // has fired repeat + 1 times.
    void update(float dt);

    virtual void trigger(float dt) = 0;
    // Unschedules this timer through its scheduler.
    virtual void cancel() = 0;

    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    float getElapsed() const { return _elapsed; }
    unsigned int getRepeat() const { return _repeat; }
    float getDelay() const { return _delay; }

    // Set by the scheduler when it takes the timer out of its target's list. A
    // trigger that unscheduled its own timer must not touch the list again: a
    // timer scheduled meanwhile under the same key or selector is another timer.
    void setAborted() { _aborted = true; }
    bool isAborted() const { return _aborted; }

protected:
    Timer() = default;

    Scheduler* _scheduler = nullptr; // not retained
    float _elapsed = -1.0f;
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
    bool _aborted = false;
};

// Calls a member function of a Ref target; told apart from its siblings by the selector.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector() = default;

    // The target is not retained.
    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
        unsigned int repeat, float delay);

    SEL_SCHEDULE getSelector() const { return _selector; }
    Ref* getTarget() const { return _target; }

    void trigger(float dt) override;
    void cancel() override;

private:
    Ref* _target = nullptr;
    SEL_SCHEDULE _selector = nullptr;
};

// Calls a function object; told apart from its siblings by the key.
class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback() = default;

    // The target is only an identity; it is not retained or dereferenced.
    bool initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
        const std::string& key, float seconds, unsigned int repeat, float delay);

    const ccSchedulerFunc& getCallback() const { return _callback; }
    const std::string& getKey() const { return _key; }
    void* getTarget() const { return _target; }

    void trigger(float dt) override;
    void cancel() override;

private:
    void* _target = nullptr;
    ccSchedulerFunc _callback;
    std::string _key;
};

// Runs per-frame updates by priority and timers keyed by target, once per
// update() (the director calls it every drawn frame, dt in seconds).
//
// Order within update(): per-frame entries with negative priorities (ascending),
// priority 0 (registration order), positive priorities (ascending, ties in
// registration order); then the timers, target by target in the order targets
// were first given a timer; then the functions posted from other threads.
//
// Targets are identities only: the scheduler never retains them. Everything
// but performFunctionInMainThread() must be called on the main thread. Changes
// made from inside a callback are safe: a per-frame entry removed during the
// walk is only marked and swept at the end of update() (re-registering it
// before then revives it), and a timer removed while it runs stays alive until
// its trigger returns.
class Scheduler : public Ref {
public:
    // The priority the director registers the action manager at.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned int REPEAT_FOREVER = 0xFFFFFFFEu;

    Scheduler();
    // Unschedules everything.
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every update's dt is multiplied by the time scale (default 1.0).
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    void update(float dt);

    // Schedules a keyed timer of the target. When the target already has a timer
    // with that key, only its interval changes. `paused` applies only when the
    // target has no timers yet; otherwise the target's paused state stays.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
        float delay, bool paused, const std::string& key);
    // The same, repeating forever without delay.
    void schedule(
        const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    // Selector forms: timers of a Ref target told apart by selector.
    void schedule(
        SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Removes one timer. A timer that is running finishes its call first.
    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);

    // Removes every timer of the target and its per-frame entry.
    void unscheduleAllForTarget(void* target);
    // Removes every timer and per-frame entry, at every priority.
    void unscheduleAll();

    // Registers a per-frame update of the target. When the target already has
    // one, a request at the same priority (or any request made during update())
    // revives the existing entry with the new paused flag and keeps its callback
    // and priority; a request at another priority replaces it.
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    // Per-frame update calling target->update(dt).
    template <class T> void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }

    void unscheduleUpdate(void* target);
    // Registered per-frame entries, those marked for removal included.
    std::size_t getPerFrameUpdateCount() const { return _hashForUpdates.size(); }

    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Paused targets keep their timers and per-frame entry but are skipped;
    // resumed timers continue from the time they had accumulated.
    void pauseTarget(void* target);
    void resumeTarget(void* target);

    // Queues a function to run on the main thread during the next update(),
    // after all per-frame updates and timers, in posting order. Thread-safe;
    // functions posted while the queue is being run wait for the next update().
    void performFunctionInMainThread(const std::function<void()>& function);

private:
    struct UpdateEntry {
        ccSchedulerFunc callback;
        void* target;
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    using UpdateList = std::list<UpdateEntry>;

    struct UpdateTableEntry {
        UpdateList* list;
        UpdateList::iterator entry;
    };

    struct TimerTableEntry {
        RefArray* timers = nullptr;
        void* target = nullptr;
        int timerIndex = 0;
        Timer* currentTimer = nullptr;
        bool currentTimerSalvaged = false;
        bool paused = false;
    };
    using TimerTable = std::list<TimerTableEntry>;

    TimerTableEntry* findTimerEntry(void* target);
    const TimerTableEntry* findTimerEntry(void* target) const;
    // Finds or appends the target's entry and makes room for one more timer.
    // Null when the existing timer matching `matches` was given the new interval.
    TimerTableEntry* prepareTimerSlot(
        void* target, bool paused, float interval, const std::function<bool(Timer*)>& matches);
    void addTimer(TimerTableEntry* entry, Timer* timer);
    void removeTimerAt(TimerTableEntry* entry, int index);
    void removeTimerEntry(void* target);

    void priorityIn(
        UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    void appendIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, bool paused);
    void removeUpdateEntry(void* target);
    void updateList(UpdateList& list, float dt);
    void sweepList(UpdateList& list);
    void drainPendingFunctions();

    float _timeScale = 1.0f;

    UpdateList _updatesNegList;
    UpdateList _updates0List;
    UpdateList _updatesPosList;
    std::unordered_map<void*, UpdateTableEntry> _hashForUpdates;

    // Timer entries in the order their targets were first added; looked up by target.
    TimerTable _timerEntries;
    std::unordered_map<void*, TimerTable::iterator> _hashForTimers;

    TimerTableEntry* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updateHashLocked = false;

    std::vector<std::function<void()>> _functionsToPerform;
    // The list being run, empty between drains (main thread only).
    std::vector<std::function<void()>> _functionsPerforming;
    std::atomic<bool> _hasPendingFunctions { false };
    std::mutex _performMutex;
};

} // namespace engine
