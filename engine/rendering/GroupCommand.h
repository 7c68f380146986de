#pragma once

#include "engine/rendering/RenderCommand.h"

namespace engine {

// Stands in its parent queue for a whole render queue of its own: a node
// submits the group, pushes its queue id on the renderer, visits its
// children, then pops. The queue id comes from the director's renderer and is
// given back on destruction, so the director's renderer must outlive the
// command.
class GroupCommand : public RenderCommand {
public:
    GroupCommand();
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Stores the order and takes a fresh queue id.
    void init(float globalOrder);
    int getRenderQueueID() const { return _renderQueueID; }

private:
    int _renderQueueID;
};

} // namespace engine
