#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"

namespace engine {

// Untextured shapes drawn at once with GL, outside the render-command queue:
// call them only while the renderer executes commands (from a custom
// command's function). Points are transformed by the Director's current
// model-view and projection matrices; with both at identity they are normalised
// device coordinates. The shared program "ShaderPosition_uColor" is looked up
// on first use and held until free(). Main (GL context) thread only.
namespace DrawPrimitives {

// Fills the convex polygon of `numberOfPoints` points as a triangle fan.
void drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color);
// Fills the axis-aligned rectangle between the two corners.
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
// Lets go of the shared program; the next drawing call looks it up again.
void free();

} // namespace DrawPrimitives
} // namespace engine
