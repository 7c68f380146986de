#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/foundation/math/Vec3.h"

namespace engine {

// A texture coordinate.
struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

// One textured, coloured vertex as the GL buffers hold it (24 bytes): position
// at offset 0, colour (normalised bytes) at 12, texture coordinates at 16.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Four vertices in the order top-left, bottom-left, top-right, bottom-right,
// drawn as the triangles 0-1-2 and 3-2-1 (96 bytes).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

// One 2-D textured, coloured vertex (20 bytes): position at offset 0, colour
// at 8, texture coordinates at 12.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Three vertices of one triangle (60 bytes).
struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a;
    V2F_C4B_T2F b;
    V2F_C4B_T2F c;
};

static_assert(sizeof(V2F_C4B_T2F) == 20, "the GL attribute layout expects 20-byte 2-D vertices");
static_assert(sizeof(V2F_C4B_T2F_Triangle) == 60, "triangles are three packed vertices");
static_assert(sizeof(V3F_C4B_T2F) == 24, "the GL attribute layout expects 24-byte vertices");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "the GL buffers expect 96-byte quads");

} // namespace engine
