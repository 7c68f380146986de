#pragma once

#include "engine/foundation/math/Size.h"
#include "engine/foundation/Types.h"
#include "engine/rendering/TextAlignment.h"

#include <cstdint>
#include <string>

namespace engine {

struct FontShadow {
    bool enabled = false;
    Size offset;
    float blur = 0.0f;
    float opacity = 0.0f;
};

struct FontStroke {
    bool enabled = false;
    Color3B color = Color3B(0, 0, 0);
    float size = 0.0f;
};

// How a text is rendered with a system font: face, size in pixels, alignment,
// box (0 = unbounded), fill colour, shadow and stroke.
struct FontDefinition {
    std::string fontName;
    int32_t fontSize = 0;
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Size dimensions;
    Color3B fontFillColor = Color3B(255, 255, 255);
    FontShadow shadow;
    FontStroke stroke;
};

} // namespace engine
