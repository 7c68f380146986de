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

} // namespace tvtest
