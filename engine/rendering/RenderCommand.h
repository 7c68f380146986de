#pragma once

#include <cstdint>

namespace engine {

// A unit of drawing work submitted to the Renderer for the current frame. The
// submitter owns the command and keeps it alive until the frame is rendered;
// the renderer only holds a pointer.
class RenderCommand {
public:
    enum class Type : int32_t {
        UNKNOWN_COMMAND = 0,
        QUAD_COMMAND = 1,
        CUSTOM_COMMAND = 2,
        BATCH_COMMAND = 3,
        GROUP_COMMAND = 4,
        MESH_COMMAND = 5,
    };

    virtual ~RenderCommand();

    Type getType() const { return _type; }
    // Only the sign matters: negative orders draw before 0, positive after.
    float getGlobalOrder() const { return _globalOrder; }

protected:
    RenderCommand() = default;

    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0.0f;
};

} // namespace engine
