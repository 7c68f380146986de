#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/scenegraph/Node.h"
#include "game/traps/water/dzWaterSimulation.h"

#include <GL/glew.h>

// The water the water filler raises: a node that steps its dzWaterSimulation
// once per update (the owner calls it once per fixed step; the time step is
// not used) and draws the mesh itself with one custom command and one draw
// call through the "dzWaterShaderLowDetail" program, re-uploading the whole
// mesh into its one array buffer (7680 bytes, GL_STREAM_DRAW) at every draw.
// The bubbles are a child particle system. Creating it draws the wave sources
// and the kicked column from the game's random source, in that order.
// Needs the GL context; main thread only.
class dzWaterSurface : public engine::Node {
public:
    static constexpr const char* kProgramKey = "dzWaterShaderLowDetail";
    static constexpr GLsizeiptr kBufferBytes = dzWaterSimulation::kVertices * sizeof(engine::V2F_C4B_T2F);

    // Autoreleased, or null when init fails.
    static dzWaterSurface* create();
    // Deletes the buffer.
    ~dzWaterSurface() override;

    // The program (an unregistered one is logged and nothing is drawn), the
    // buffer, the wave sources, the bubbles, the mesh, then the kick.
    bool initSurface();
    // One simulation step, then the mesh.
    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    dzWaterSimulation water;
    GLuint buffer = 0;

protected:
    dzWaterSurface();

private:
    void onDraw();
    void drawMesh();

    engine::CustomCommand command;
    engine::Mat4 modelView;
};
