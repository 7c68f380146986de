#include "engine/rendering/RenderQueue.h"

#include "engine/rendering/RenderCommand.h"

namespace engine {

void RenderQueue::push_back(RenderCommand* command)
{
    const float order = command->getGlobalOrder();
    if (order < 0.0f) {
        _commandsNegative.push_back(command);
    } else if (order > 0.0f) {
        _commandsPositive.push_back(command);
    } else {
        _commandsZero.push_back(command);
    }
}

size_t RenderQueue::size() const
{
    return _commandsNegative.size() + _commandsZero.size() + _commandsPositive.size();
}

RenderCommand* RenderQueue::operator[](size_t index) const
{
    if (index < _commandsNegative.size()) {
        return _commandsNegative[index];
    }
    index -= _commandsNegative.size();
    if (index < _commandsZero.size()) {
        return _commandsZero[index];
    }
    index -= _commandsZero.size();
    if (index < _commandsPositive.size()) {
        return _commandsPositive[index];
    }
    return nullptr;
}

void RenderQueue::clear()
{
    _commandsNegative.clear();
    _commandsZero.clear();
    _commandsPositive.clear();
}

} // namespace engine
