#pragma once

#include "engine/rendering/RenderCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The commands of one render queue in draw order: those with a negative
// global order, then order 0, then positive, each part in submission order.
// Commands are not owned.
class RenderQueue {
public:
    // A queued command. A quad command whose quads the renderer moved to world
    // space when it was queued carries what drawing them needs, so that the
    // command itself is read again only to set up its material.
    struct Entry {
        RenderCommand* command;
        // Of a quad command with world quads; 0 otherwise.
        uint32_t materialID;
        // The first of its quads in the renderer's world quads; -1 for every
        // other command.
        int32_t firstWorldQuad;
        int32_t quadCount;
    };

    void push_back(RenderCommand* command) { push_back(Entry { command, 0, -1, 0 }); }
    void push_back(const Entry& entry)
    {
        const float order = entry.command->getGlobalOrder();
        if (order < 0.0f) {
            _commandsNegative.push_back(entry);
        } else if (order > 0.0f) {
            _commandsPositive.push_back(entry);
        } else {
            _commandsZero.push_back(entry);
        }
    }
    size_t size() const;
    // Element i counts through the negative, zero and positive parts in turn;
    // null past the end.
    RenderCommand* operator[](size_t index) const;
    // Empties the three parts, keeping their capacity.
    void clear();

    const std::vector<Entry>& getNegativeCommands() const { return _commandsNegative; }
    const std::vector<Entry>& getZeroCommands() const { return _commandsZero; }
    const std::vector<Entry>& getPositiveCommands() const { return _commandsPositive; }

private:
    std::vector<Entry> _commandsNegative;
    std::vector<Entry> _commandsZero;
    std::vector<Entry> _commandsPositive;
};

} // namespace engine
