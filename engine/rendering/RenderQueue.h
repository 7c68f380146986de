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

    // The entries of one part in submission order. Emptying keeps the room
    // they took, so that a steady frame neither allocates nor copies.
    class Entries {
    public:
        [[gnu::always_inline]] void append(
            RenderCommand* command, uint32_t materialID, int32_t firstWorldQuad, int32_t quadCount)
        {
            if (_size == _storage.size()) {
                grow();
            }
            // Field by field: a copy of an entry assembled just before would
            // wait for its stores.
            Entry& entry = _storage[_size++];
            entry.command = command;
            entry.materialID = materialID;
            entry.firstWorldQuad = firstWorldQuad;
            entry.quadCount = quadCount;
        }
        size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        const Entry& operator[](size_t index) const { return _storage[index]; }
        void clear() { _size = 0; }

    private:
        void grow();

        std::vector<Entry> _storage;
        size_t _size = 0;
    };

    void push_back(RenderCommand* command) { push_back(command, 0, -1, 0); }
    [[gnu::always_inline]] void push_back(
        RenderCommand* command, uint32_t materialID, int32_t firstWorldQuad, int32_t quadCount)
    {
        const float order = command->getGlobalOrder();
        Entries& part = order < 0.0f ? _commandsNegative : (order > 0.0f ? _commandsPositive : _commandsZero);
        part.append(command, materialID, firstWorldQuad, quadCount);
    }
    size_t size() const;
    // Element i counts through the negative, zero and positive parts in turn;
    // null past the end.
    RenderCommand* operator[](size_t index) const;
    // Empties the three parts, keeping their capacity.
    void clear();

    const Entries& getNegativeCommands() const { return _commandsNegative; }
    const Entries& getZeroCommands() const { return _commandsZero; }
    const Entries& getPositiveCommands() const { return _commandsPositive; }

private:
    Entries _commandsNegative;
    Entries _commandsZero;
    Entries _commandsPositive;
};

} // namespace engine
