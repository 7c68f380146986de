#pragma once

#include "engine/scenegraph/Action.h"

#include <cstdarg>

namespace engine {

class ExtraAction;

// Folds a null-ended list of actions into left-nested pairs of Pair
// ((a, b), c)...; a single action is paired with an ExtraAction. Null when
// the first action is null. Pair is Sequence or Spawn.
template <typename Pair, typename Extra = ExtraAction>
Pair* chainActions(FiniteTimeAction* first, va_list args)
{
    if (!first) {
        return nullptr;
    }
    Pair* chain = nullptr;
    FiniteTimeAction* previous = first;
    while (auto* next = va_arg(args, FiniteTimeAction*)) {
        chain = Pair::createWithTwoActions(previous, next);
        previous = chain;
    }
    if (!chain) {
        chain = Pair::createWithTwoActions(first, Extra::create());
    }
    return chain;
}

} // namespace engine
