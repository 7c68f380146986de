#pragma once

#include <string>

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"

namespace engine {

// Parsers of the geometry strings property lists carry. Numbers are read with
// utils::atof; text of any other shape gives zero values.

// "{x,y}" -> (x, y).
Vec2 PointFromString(const std::string& str);
// "{w,h}" -> (w, h).
Size SizeFromString(const std::string& str);
// "{{x,y},{w,h}}" -> origin (x, y), size (w, h).
Rect RectFromString(const std::string& str);

} // namespace engine
