#pragma once

#include "engine/rendering/RenderCommand.h"

#include <functional>

namespace engine {

// Runs a function while the renderer executes the frame's commands: the place
// for code that issues GL calls itself. Pending quads are drawn before it.
class CustomCommand : public RenderCommand {
public:
    CustomCommand();

    // Stores the order; the caller then sets func and submits the command.
    void init(float globalOrder);
    // Calls func when it is set.
    void execute() const;

    std::function<void()> func;
};

} // namespace engine
