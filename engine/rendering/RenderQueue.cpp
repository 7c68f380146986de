/*
 * Keeps submitted commands in three groups by the sign of their global order and indexes them as
 * one sequence: negative first, then zero, then positive.
 */
#include "engine/rendering/RenderQueue.h"

#include "engine/rendering/RenderCommand.h"

#include <algorithm>

namespace engine {

namespace {

constexpr size_t MIN_ENTRIES = 64;

} // namespace

void RenderQueue::Entries::grow()
{
    // Capacity doubles, starting at 64: 0 becomes 64, 64 becomes 128.
    _storage.resize(std::max<size_t>(MIN_ENTRIES, _storage.size() * 2));
}

size_t RenderQueue::size() const
{
    return _commandsNegative.size() + _commandsZero.size() + _commandsPositive.size();
}

RenderCommand* RenderQueue::operator[](size_t index) const
{
    if (index < _commandsNegative.size()) {
        return _commandsNegative[index].command;
    }
    index -= _commandsNegative.size();
    if (index < _commandsZero.size()) {
        return _commandsZero[index].command;
    }
    index -= _commandsZero.size();
    if (index < _commandsPositive.size()) {
        return _commandsPositive[index].command;
    }
    // An index past all three groups yields null.
    return nullptr;
}

void RenderQueue::clear()
{
    _commandsNegative.clear();
    _commandsZero.clear();
    _commandsPositive.clear();
}

} // namespace engine
