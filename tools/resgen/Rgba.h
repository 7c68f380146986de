#pragma once

#include <cstdint>

namespace resgen {

// A straight-alpha RGBA colour.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
};

} // namespace resgen
