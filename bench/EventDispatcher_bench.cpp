// Custom events dispatched every frame, as the arena's players and pickups
// send theirs.
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Names longer than a string keeps in place, as most of the game's are.
const std::string kOuter = "event_player_idle_for_a_while";
const std::string kInner = "event_grid_cell_destroyed_now";

// One frame dispatches a custom event to 20 listeners, one of which
// dispatches another from inside its call; its counter
// "allocations_per_frame" must stay 0.
void BM_CustomEventsDispatchedEveryFrame(benchmark::State& state)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The director enables its dispatcher once it has a view; a bench has none.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    std::vector<EventListenerCustom*> listeners;
    long long heard = 0;
    for (int i = 0; i < 20; ++i) {
        listeners.push_back(EventListenerCustom::create(kOuter, [&heard, dispatcher, i](EventCustom* event) {
            heard += event->getEventName().size() == kOuter.size() ? 1 : 0;
            if (i == 10) {
                dispatcher->dispatchCustomEvent(kInner, nullptr);
            }
        }));
        dispatcher->addEventListenerWithFixedPriority(listeners.back(), i + 1);
    }
    listeners.push_back(EventListenerCustom::create(kInner, [&heard](EventCustom*) { ++heard; }));
    dispatcher->addEventListenerWithFixedPriority(listeners.back(), 1);
    dispatcher->dispatchCustomEvent(kOuter, nullptr);

    const long long before = tvtest::newCalls.load();
    for (auto _ : state) {
        dispatcher->dispatchCustomEvent(kOuter, nullptr);
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(tvtest::newCalls.load() - before) / static_cast<double>(state.iterations()));
    state.counters["calls_per_frame"]
        = benchmark::Counter(static_cast<double>(heard) / static_cast<double>(state.iterations() + 1));
    for (EventListenerCustom* listener : listeners) {
        dispatcher->removeEventListener(listener);
    }
    dispatcher->setEnabled(wasEnabled);
}
BENCHMARK(BM_CustomEventsDispatchedEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
