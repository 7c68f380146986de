#pragma once

#include "engine/rendering/RenderCommand.h"

#include <cstddef>
#include <vector>

namespace engine {

// The commands of one render queue in draw order: those with a negative
// global order, then order 0, then positive, each part in submission order.
// Commands are not owned.
class RenderQueue {
public:
    void push_back(RenderCommand* command)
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
    size_t size() const;
    // Element i counts through the negative, zero and positive parts in turn;
    // null past the end.
    RenderCommand* operator[](size_t index) const;
    // Empties the three parts, keeping their capacity.
    void clear();

    const std::vector<RenderCommand*>& getNegativeCommands() const { return _commandsNegative; }
    const std::vector<RenderCommand*>& getZeroCommands() const { return _commandsZero; }
    const std::vector<RenderCommand*>& getPositiveCommands() const { return _commandsPositive; }

private:
    std::vector<RenderCommand*> _commandsNegative;
    std::vector<RenderCommand*> _commandsZero;
    std::vector<RenderCommand*> _commandsPositive;
};

} // namespace engine
