/*
 * Holds one callback in a function-local static. notify passes the world and the step to it, and
 * does nothing when none is set.
 */
#include "game/arena/dzFixedStepObserver.h"

#include <utility>

namespace dzFixedStepObserver {
namespace {
Callback& observer()
{
    static Callback callback;
    return callback;
}
}

void set(Callback callback)
{
    observer() = std::move(callback);
}

void notify(dzEntityWorld& world, int64_t step)
{
    if (observer()) {
        observer()(world, step);
    }
}

}
