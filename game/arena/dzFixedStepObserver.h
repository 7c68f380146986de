#pragma once

#include <cstdint>
#include <functional>

class dzEntityWorld;

// A seam for tests: the round's scene reports every fixed step it has run
// (after the step's work), so a harness can hash the state. Nothing is
// installed in the game. Main thread only.
namespace dzFixedStepObserver {

using Callback = std::function<void(dzEntityWorld& world, int64_t step)>;

// Replaces the observer; an empty callback removes it.
void set(Callback callback);
void notify(dzEntityWorld& world, int64_t step);

}
