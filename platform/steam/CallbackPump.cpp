/*
 * Keeps posted deliveries in a queue until run() moves the due ones into a second list and calls
 * them in posting order. Handles count up from 1, and 0 marks an entry already delivered or
 * cancelled. cancel and isPending search both lists, and a run() started from inside a delivery
 * returns at once.
 */
#include "platform/steam/CallbackPump.h"

#include <algorithm>

namespace steam {

namespace {

template <typename List> auto findHandle(List& list, CallHandle handle)
{
    // Handle 0 never matches, so cancel(0) returns false and spent entries in the delivering list
    // stay invisible.
    return std::find_if(list.begin(), list.end(),
        [handle](const auto& pending) { return handle != 0 && pending.handle == handle; });
}

} // namespace

CallHandle CallbackPump::post(std::function<void()> deliver, int delayRuns)
{
    const CallHandle handle = _nextHandle++;
    _queue.push_back({ handle, std::max(0, delayRuns), std::move(deliver) });
    return handle;
}

bool CallbackPump::cancel(CallHandle handle)
{
    if (auto queued = findHandle(_queue, handle); queued != _queue.end()) {
        _queue.erase(queued);
        return true;
    }
    if (auto running = findHandle(_delivering, handle); running != _delivering.end()) {
        running->handle = 0;
        running->deliver = nullptr;
        return true;
    }
    return false;
}

bool CallbackPump::isPending(CallHandle handle) const
{
    return findHandle(_queue, handle) != _queue.end() || findHandle(_delivering, handle) != _delivering.end();
}

void CallbackPump::run()
{
    if (!_delivering.empty()) {
        return;
    }
    // Take the due results out first: a delivery may post or cancel others.
    for (auto it = _queue.begin(); it != _queue.end();) {
        // The delay counts down once per run: posted with delay 2, it becomes 1, then 0, and is
        // delivered on the third run.
        if (it->delayRuns == 0) {
            _delivering.push_back(std::move(*it));
            it = _queue.erase(it);
        } else {
            --it->delayRuns;
            ++it;
        }
    }
    for (std::size_t i = 0; i < _delivering.size(); ++i) {
        std::function<void()> deliver = std::move(_delivering[i].deliver);
        _delivering[i].deliver = nullptr;
        if (deliver) {
            // Clearing the handle before the call means the running result is no longer pending,
            // so cancelling it from inside its own delivery returns false.
            _delivering[i].handle = 0;
            ++_delivered;
            deliver();
        }
    }
    _delivering.clear();
}

} // namespace steam
