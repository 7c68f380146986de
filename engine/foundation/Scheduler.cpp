/*
 * Runs two kinds of scheduled work. Per-frame entries live in three priority lists, indexed by
 * target in _hashForUpdates. Timers are grouped per target in TimerTableEntry records, each
 * holding a RefArray, indexed by _hashForTimers. update() walks the lists, then each unpaused
 * target's timers, then drains functions posted from other threads. During the walk,
 * _updateHashLocked turns per-frame removals into marks that are swept at the end, while
 * _currentTarget and the salvaged flags defer freeing the entry or timer that is running, so a
 * callback may unschedule anything, including itself.
 */
#include "engine/foundation/Scheduler.h"

#include "engine/foundation/RefArray.h"
#include "engine/foundation/Log.h"

#include <iterator>
#include <utility>

namespace engine {

namespace {

// Index of the first timer of the list that `matches`, or -1.
template <class Match> int findTimer(const RefArray* timers, Match matches)
{
    // A null list, which a target has while its timers are detached, yields -1.
    for (int i = 0; timers && i < timers->num; ++i) {
        if (matches(static_cast<Timer*>(timers->arr[i]))) {
            return i;
        }
    }
    return -1;
}

auto keyMatcher(const std::string& key)
{
    // The key is captured by reference, so the matcher must be used within the call that received
    // the key. dynamic_cast keeps selector timers in the same list from ever matching a key.
    return [&key](Timer* timer) {
        auto* callbackTimer = dynamic_cast<TimerTargetCallback*>(timer);
        return callbackTimer && callbackTimer->getKey() == key;
    };
}

auto selectorMatcher(SEL_SCHEDULE selector)
{
    return [selector](Timer* timer) {
        auto* selectorTimer = dynamic_cast<TimerTargetSelector*>(timer);
        return selectorTimer && selectorTimer->getSelector() == selector;
    };
}

} // namespace

// Timer

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay)
{
    // -1 marks a timer that has not started; only the first update() turns it into 0.
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    // REPEAT_FOREVER is a sentinel; any other value is a count that fired triggers are compared
    // against.
    _runForever = repeat == Scheduler::REPEAT_FOREVER;
    _timesExecuted = 0;
}

void Timer::update(float dt)
{
    // The first update only starts the timer and discards its dt, so the frame in which it was
    // scheduled is not counted.
    if (_elapsed == -1.0f) {
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }

    _elapsed += dt;
    // Endless timers without a delay keep no count and drop the overshoot: with interval 1,
    // elapsed 1.3 fires with 1.3 and restarts at 0.
    if (_runForever && !_useDelay) {
        if (_elapsed >= _interval) {
            trigger(_elapsed);
            _elapsed = 0.0f;
        }
        return;
    }

    if (_useDelay) {
        // The delay firing counts as one execution, and its overshoot carries into the next
        // interval: delay 2 at elapsed 2.5 fires and leaves 0.5.
        if (_elapsed >= _delay) {
            trigger(_elapsed);
            _elapsed -= _delay;
            _timesExecuted++;
            _useDelay = false;
        }
    } else if (_elapsed >= _interval) {
        // Unlike the delay case, the overshoot past the interval is dropped here.
        trigger(_elapsed);
        _elapsed = 0.0f;
        _timesExecuted++;
    }

    // A trigger that unscheduled this timer already took it out; cancelling again
    // would remove whatever timer now has the same key.
    if (!_runForever && _timesExecuted > _repeat && !_aborted) {
        // With repeat 2 the timer is cancelled after its third trigger, when _timesExecuted
        // reaches 3; a delayed timer counts its delay trigger among these.
        cancel();
    }
}

bool TimerTargetSelector::initWithSelector(
    Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds, unsigned int repeat, float delay)
{
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetSelector::trigger(float dt)
{
    // Invokes the member function on the target through the pointer-to-member.
    if (_target && _selector) {
        (_target->*_selector)(dt);
    }
}

void TimerTargetSelector::cancel()
{
    // Goes through the scheduler by selector, so it removes the first timer of this target with
    // that selector.
    _scheduler->unschedule(_selector, _target);
}

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback,
    void* target, const std::string& key, float seconds, unsigned int repeat, float delay)
{
    _scheduler = scheduler;
    _target = target;
    _callback = callback;
    _key = key;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetCallback::trigger(float dt)
{
    if (_callback) {
        _callback(dt);
    }
}

void TimerTargetCallback::cancel()
{
    // Goes through the scheduler by key under the same target identity.
    _scheduler->unschedule(_key, _target);
}

// Scheduler: timers

Scheduler::Scheduler()
{
    _functionsToPerform.reserve(30);
    _functionsPerforming.reserve(30);
}

Scheduler::~Scheduler()
{
    unscheduleAll();
}

Scheduler::TimerTableEntry* Scheduler::findTimerEntry(void* target)
{
    auto it = _hashForTimers.find(target);
    // The map stores list iterators; std::list keeps each iterator and entry address valid while
    // other entries are added or erased.
    return it == _hashForTimers.end() ? nullptr : &*it->second;
}

const Scheduler::TimerTableEntry* Scheduler::findTimerEntry(void* target) const
{
    auto it = _hashForTimers.find(target);
    return it == _hashForTimers.end() ? nullptr : &*it->second;
}

Scheduler::TimerTableEntry* Scheduler::prepareTimerSlot(
    void* target, bool paused, float interval, const std::function<bool(Timer*)>& matches)
{
    TimerTableEntry* entry = findTimerEntry(target);
    if (!entry) {
        // A new target joins the end of _timerEntries, which fixes its place in update()'s timer
        // walk.
        _timerEntries.emplace_back();
        auto last = std::prev(_timerEntries.end());
        last->target = target;
        last->paused = paused;
        _hashForTimers.emplace(target, last);
        entry = &*last;
    }

    if (!entry->timers) {
        // A fresh list holds no timer that could match and already has room for one, so the search
        // and the capacity check are skipped.
        entry->timers = refArrayNew(10);
        if (!entry->timers) {
            logMessage("Scheduler::schedule: no timer list for target %p", target);
            // The entry update() is walking is left in place, since erasing it would destroy the
            // entry the loop is still using.
            if (entry != _currentTarget) {
                removeTimerEntry(target);
            }
            return nullptr;
        }
        return entry;
    }

    const int existing = findTimer(entry->timers, matches);
    if (existing >= 0) {
        // Rescheduling only changes the interval; repeat, delay and elapsed time stay, and
        // returning null tells the caller not to create a timer.
        static_cast<Timer*>(entry->timers->arr[existing])->setInterval(interval);
        return nullptr;
    }
    // Room is made before the timer is created, so the append in addTimer cannot fail for lack of
    // slots.
    if (!refArrayEnsureExtraCapacity(entry->timers, 1)) {
        logMessage("Scheduler::schedule: no room for another timer of target %p", target);
        return nullptr;
    }
    return entry;
}

void Scheduler::addTimer(TimerTableEntry* entry, Timer* timer)
{
    refArrayAppendObject(entry->timers, timer);
    // The array holds the timer now; drop the creation reference.
    timer->release();
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
    float delay, bool paused, const std::string& key)
{
    if (!target || key.empty()) {
        // A timer without a key could never be unscheduled one by one, nor cancel itself.
        logMessage("Scheduler::schedule: refused timer with target %p and key '%s'", target, key.c_str());
        return;
    }
    // The key outlives the matcher, since both exist only for this call.
    TimerTableEntry* entry = prepareTimerSlot(target, paused, interval, keyMatcher(key));
    if (!entry) {
        return;
    }
    auto* timer = new TimerTargetCallback();
    timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
    addTimer(entry, timer);
}

void Scheduler::schedule(
    const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key)
{
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(
    SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused)
{
    if (!target || !selector) {
        logMessage("Scheduler::schedule: refused selector timer with target %p", static_cast<void*>(target));
        return;
    }
    TimerTableEntry* entry = prepareTimerSlot(target, paused, interval, selectorMatcher(selector));
    if (!entry) {
        return;
    }
    auto* timer = new TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    addTimer(entry, timer);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::removeTimerAt(TimerTableEntry* entry, int index)
{
    auto* timer = static_cast<Timer*>(entry->timers->arr[index]);
    // The timer is marked aborted first, so its own update() skips cancel() after its trigger
    // returns.
    timer->setAborted();
    if (timer == entry->currentTimer && !entry->currentTimerSalvaged) {
        // Keep the running timer alive until its trigger returns.
        timer->retain();
        entry->currentTimerSalvaged = true;
    }
    // Passing false keeps the array's reference; it is released at the end of this function
    // instead.
    refArrayRemoveObjectAtIndex(entry->timers, index, false);
    // Keep the walk from skipping the timer that moved into the freed slot.
    if (entry->timerIndex >= index) {
        // Example: the walk is at 2 and index 1 is removed, so timerIndex becomes 1 and the loop's
        // increment returns it to 2, which now holds the timer that was at 3.
        entry->timerIndex--;
    }
    if (entry->timers->num == 0) {
        if (entry == _currentTarget) {
            // The entry being walked is only flagged here; update() erases it after its loop if
            // the list is still empty then.
            _currentTargetSalvaged = true;
        } else {
            removeTimerEntry(entry->target);
        }
    }
    // Released last: its callback's captures may call back into the scheduler.
    timer->release();
}

void Scheduler::removeTimerEntry(void* target)
{
    auto it = _hashForTimers.find(target);
    if (it == _hashForTimers.end()) {
        return;
    }
    // The list is taken out before the erase, because erasing destroys the entry that holds the
    // pointer.
    RefArray* timers = it->second->timers;
    if (_currentTarget == &*it->second) {
        // Clearing it keeps later comparisons with _currentTarget from matching an entry that no
        // longer exists.
        _currentTarget = nullptr;
    }
    // Erasing invalidates only this node; update()'s iterator was already advanced past it and
    // stays valid.
    _timerEntries.erase(it->second);
    _hashForTimers.erase(it);
    // Freed after the entry is gone, so released timers find a consistent table.
    refArrayFree(timers);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (!target || key.empty()) {
        return;
    }
    if (TimerTableEntry* entry = findTimerEntry(target)) {
        const int index = findTimer(entry->timers, keyMatcher(key));
        if (index >= 0) {
            removeTimerAt(entry, index);
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    if (!target || !selector) {
        return;
    }
    if (TimerTableEntry* entry = findTimerEntry(target)) {
        const int index = findTimer(entry->timers, selectorMatcher(selector));
        if (index >= 0) {
            removeTimerAt(entry, index);
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    if (!target) {
        return;
    }
    if (TimerTableEntry* entry = findTimerEntry(target)) {
        RefArray* timers = entry->timers;
        // The list is detached before any release, so update()'s loop, which checks entry->timers,
        // stops at this target.
        entry->timers = nullptr;
        if (timers) {
            // Only the running timer gets the extra retain; update() drops it once the trigger
            // returns. The contains check ensures it is in this list.
            if (entry->currentTimer && !entry->currentTimerSalvaged
                && refArrayContainsObject(timers, entry->currentTimer)) {
                entry->currentTimer->retain();
                entry->currentTimerSalvaged = true;
            }
            for (int i = 0; i < timers->num; ++i) {
                // Every timer is marked so that the one still running does not cancel itself
                // afterwards.
                static_cast<Timer*>(timers->arr[i])->setAborted();
            }
        }
        if (entry == _currentTarget) {
            _currentTargetSalvaged = true;
        } else {
            removeTimerEntry(target);
        }
        // The detached list releases its timers last first.
        refArrayFree(timers);
    }
    // Runs even for targets without timers, so the per-frame entry is removed as well.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll()
{
    // Targets are copied first, because unscheduling erases entries from the containers being
    // iterated.
    std::vector<void*> targets;
    targets.reserve(_timerEntries.size());
    for (const TimerTableEntry& entry : _timerEntries) {
        targets.push_back(entry.target);
    }
    for (void* target : targets) {
        unscheduleAllForTarget(target);
    }

    targets.clear();
    for (const UpdateList* list : { &_updatesNegList, &_updates0List, &_updatesPosList }) {
        for (const UpdateEntry& entry : *list) {
            // During update() these removals only mark the entries, which the sweep then unlinks.
            targets.push_back(entry.target);
        }
    }
    for (void* target : targets) {
        unscheduleUpdate(target);
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const
{
    if (!target || !selector) {
        return false;
    }
    const TimerTableEntry* entry = findTimerEntry(target);
    return entry && findTimer(entry->timers, selectorMatcher(selector)) >= 0;
}

void Scheduler::pauseTarget(void* target)
{
    if (!target) {
        return;
    }
    if (TimerTableEntry* entry = findTimerEntry(target)) {
        // A target with no timers keeps no paused state here, so a later schedule uses its own
        // paused argument.
        entry->paused = true;
    }
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) {
        // entry is a list iterator, so the flag is set on the very entry updateList reads.
        it->second.entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target)
{
    if (!target) {
        return;
    }
    if (TimerTableEntry* entry = findTimerEntry(target)) {
        entry->paused = false;
    }
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) {
        it->second.entry->paused = false;
    }
}

// Scheduler: per-frame updates

void Scheduler::priorityIn(
    UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
    // After the last entry of the same or a lower priority. New entries mostly
    // join the end (particle systems, all at one priority), so the walk starts there.
    auto position = list.end();
    // Example: for priorities 1, 3, 3, 5 and a new 3, the walk stops before 5, so the new entry
    // follows both 3s.
    while (position != list.begin() && std::prev(position)->priority > priority) {
        --position;
    }
    auto entry = list.insert(position, UpdateEntry { callback, target, priority, paused, false });
    // operator[] overwrites any existing mapping; callers remove an old entry before inserting.
    _hashForUpdates[target] = UpdateTableEntry { &list, entry };
}

void Scheduler::appendIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, bool paused)
{
    // Priority 0 needs no ordering beyond arrival, so entries go to the end.
    list.push_back(UpdateEntry { callback, target, 0, paused, false });
    _hashForUpdates[target] = UpdateTableEntry { &list, std::prev(list.end()) };
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
    if (!target) {
        logMessage("Scheduler::schedulePerFrame: refused a null target (priority %d)", priority);
        return;
    }
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) {
        UpdateEntry& existing = *it->second.entry;
        // The lists are never restructured while update() walks them.
        if (existing.priority == priority || _updateHashLocked) {
            // Clearing the mark revives an entry unscheduled earlier this frame so the sweep keeps
            // it. The callback passed in is dropped.
            existing.markedForDeletion = false;
            existing.paused = paused;
            return;
        }
        // Outside update(), a different priority replaces the entry, which is reinserted in the
        // list for its sign.
        removeUpdateEntry(target);
    }

    if (priority == 0) {
        appendIn(_updates0List, callback, target, paused);
    } else if (priority < 0) {
        priorityIn(_updatesNegList, callback, target, priority, paused);
    } else {
        priorityIn(_updatesPosList, callback, target, priority, paused);
    }
}

void Scheduler::removeUpdateEntry(void* target)
{
    auto it = _hashForUpdates.find(target);
    if (it == _hashForUpdates.end()) {
        return;
    }
    UpdateList* list = it->second.list;
    auto entry = it->second.entry;
    // Destroyed after both tables are consistent: the callback's captures may call back in.
    ccSchedulerFunc callback = std::move(entry->callback);
    _hashForUpdates.erase(it);
    list->erase(entry);
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (!target) {
        return;
    }
    auto it = _hashForUpdates.find(target);
    if (it == _hashForUpdates.end()) {
        return;
    }
    if (_updateHashLocked) {
        // The entry stays linked so the successor saved by updateList remains valid.
        it->second.entry->markedForDeletion = true;
    } else {
        removeUpdateEntry(target);
    }
}

void Scheduler::updateList(UpdateList& list, float dt)
{
    for (auto it = list.begin(); it != list.end();) {
        // Read the successor first: entries are only marked during the walk, never unlinked.
        auto next = std::next(it);
        if (!it->paused && !it->markedForDeletion) {
            // An entry a callback inserts runs in this pass only if it is linked after the saved
            // successor.
            it->callback(dt);
        }
        it = next;
    }
}

void Scheduler::sweepList(UpdateList& list)
{
    for (auto it = list.begin(); it != list.end();) {
        auto next = std::next(it);
        if (it->markedForDeletion) {
            // Marked entries are unlinked only after every list has run; next was read before the
            // erase.
            removeUpdateEntry(it->target);
        }
        it = next;
    }
}

// Scheduler: the frame

void Scheduler::update(float dt)
{
    _updateHashLocked = true;
    if (_timeScale != 1.0f) {
        // The scaled dt reaches per-frame callbacks and timers alike.
        dt *= _timeScale;
    }

    updateList(_updatesNegList, dt);
    updateList(_updates0List, dt);
    updateList(_updatesPosList, dt);

    for (auto it = _timerEntries.begin(); it != _timerEntries.end();) {
        TimerTableEntry* entry = &*it;
        _currentTarget = entry;
        // Reset for each target; removeTimerAt and unscheduleAllForTarget set it when this entry
        // loses its last timer.
        _currentTargetSalvaged = false;

        if (!entry->paused) {
            // The count is re-read every step: triggers may add or remove timers.
            for (entry->timerIndex = 0; entry->timers && entry->timerIndex < entry->timers->num;
                 ++entry->timerIndex) {
                entry->currentTimer = static_cast<Timer*>(entry->timers->arr[entry->timerIndex]);
                entry->currentTimerSalvaged = false;
                entry->currentTimer->update(dt);
                if (entry->currentTimerSalvaged) {
                    // Salvaged means the timer left the list during its update; the extra retain
                    // taken at removal is dropped now.
                    entry->currentTimer->release();
                }
                // Cleared so that a removal made outside this walk does not retain a timer that is
                // not running.
                entry->currentTimer = nullptr;
            }
        }

        // Taken after the run, so targets removed or added meanwhile are accounted for.
        ++it;
        if (_currentTargetSalvaged && (!entry->timers || entry->timers->num == 0)) {
            // The entry is removed only if it is still empty, because a trigger may have scheduled
            // a new timer after the list emptied.
            removeTimerEntry(entry->target);
        }
    }

    sweepList(_updatesNegList);
    sweepList(_updates0List);
    sweepList(_updatesPosList);

    // Unlocked before the drain, so posted functions change the tables directly rather than
    // marking.
    _updateHashLocked = false;
    _currentTarget = nullptr;

    drainPendingFunctions();
}

void Scheduler::performFunctionInMainThread(const std::function<void()>& function)
{
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(function);
    // Set after the push under the lock, with release order, so a drain that sees it true also
    // finds the function.
    _hasPendingFunctions.store(true, std::memory_order_release);
}

void Scheduler::drainPendingFunctions()
{
    // Frames with nothing posted skip the mutex entirely.
    if (!_hasPendingFunctions.load(std::memory_order_acquire)) {
        return;
    }
    // The two lists trade places, so both keep their capacity from frame to frame.
    std::vector<std::function<void()>> functions = std::move(_functionsPerforming);
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
        // Cleared under the lock, so a function posted after the swap sets it again for the next
        // frame.
        _hasPendingFunctions.store(false, std::memory_order_relaxed);
    }
    // The lock is not held here, so a function may post another (it runs next frame).
    for (const auto& function : functions) {
        function();
    }
    functions.clear();
    // The emptied vector keeps its capacity for the next swap.
    _functionsPerforming = std::move(functions);
}

} // namespace engine
