#pragma once

// The placeholder art's named colours (tools/resgen/painters/Palette.h) in the colour types the
// tests probe with.

#include "tools/resgen/painters/Palette.h"

#include <array>

namespace tvtest {

// As a window pixel (tvtest::Rgba of the drawing tests).
constexpr std::array<unsigned char, 4> rgba(resgen::Rgba colour)
{
    return { colour.r, colour.g, colour.b, colour.a };
}

// As a screenshot colour of the scripted runs (GameRun::Rgb).
constexpr std::array<int, 3> rgb(resgen::Rgba colour)
{
    return { colour.r, colour.g, colour.b };
}

// The colour seen where `over`, at its own alpha times a node's opacity (0 to 255), is drawn over
// the opaque `base` (a highlight overlay over its building).
constexpr std::array<int, 3> rgbUnder(resgen::Rgba base, resgen::Rgba over, int opacity)
{
    const int weight = over.a * opacity; // out of 255 * 255
    const auto mix = [weight](int below, int above) { return below + (above - below) * weight / (255 * 255); };
    return { mix(base.r, over.r), mix(base.g, over.g), mix(base.b, over.b) };
}

} // namespace tvtest
