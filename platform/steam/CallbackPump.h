#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace steam {

// Identifies a posted result; 0 is never used, so it can mean "none".
using CallHandle = uint64_t;

// Delivers the storefront's asynchronous results on a later run(), as the real
// client's callback pump does. A result posted with a delay of n waits for n
// further runs after the next one. Results posted while run() delivers wait
// for the next run; a result cancelled while run() delivers (by an earlier
// result's receiver) is not delivered. Main thread only.
class CallbackPump {
public:
    // Queues the delivery; the handle can cancel it until it has run.
    CallHandle post(std::function<void()> deliver, int delayRuns = 0);
    // Drops a queued delivery; false when it already ran, was cancelled or never existed.
    bool cancel(CallHandle handle);
    bool isPending(CallHandle handle) const;
    // Delivers every result that is due, in posting order.
    void run();
    int pendingCount() const { return static_cast<int>(_queue.size()); }
    // Results posted plus results delivered so far: a change tells that the
    // storefront did work in between.
    uint64_t traffic() const { return (_nextHandle - 1) + _delivered; }

private:
    struct Pending {
        CallHandle handle = 0;
        int delayRuns = 0;
        std::function<void()> deliver;
    };
    std::vector<Pending> _queue;
    // The results of the run in progress; a cancelled one loses its function.
    std::vector<Pending> _delivering;
    CallHandle _nextHandle = 1;
    uint64_t _delivered = 0;
};

} // namespace steam
