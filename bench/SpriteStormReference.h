#pragma once

#include "bench/SpriteStormMeter.h"

#include <GL/glew.h>

struct GLFWwindow;

namespace storm {

// The storm drawn by a plain GL program the way the engine's renderer draws:
// every frame the sprites' quads are written on the CPU into one array of
// V3F_C4B_T2F quads, uploaded into one vertex buffer and drawn with 16-bit
// indexed triangles through the engine's position-texture-colour shader, in
// runs of at most the renderer's batch size. It holds the engine to the cost of
// its own drawing method. Needs the current GL context of `window`; leaves GL
// state the engine's state cache does not know about, so the caller
// invalidates that cache afterwards.
struct ReferenceRun {
    GLFWwindow* window;
    // The 2-D projection the engine uses (column-major).
    const float* projection;
    GLuint texture;
    int n;
    int warmUpFrames;
    int measuredFrames;
    // Global allocations so far (the bench counts operator new).
    unsigned long long (*allocations)();
};

// Runs the frames, prints the result line ("reference gl ...") and, after the
// checked frame, the frame check. False (logged) when the shader fails.
bool runPlainGLReference(const ReferenceRun& run);

} // namespace storm
