#pragma once

// The contrast of two window colours as a reader sees it: relative luminance and the contrast
// ratio of the text guidelines (1:1 to 21:1), over the RGB of a pixel.

#include <algorithm>
#include <array>
#include <cmath>

namespace tvtest {

inline double relativeLuminance(const unsigned char* rgb)
{
    const auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

inline double contrastRatio(const unsigned char* a, const unsigned char* b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline double contrastRatio(const std::array<unsigned char, 4>& a, const std::array<unsigned char, 4>& b)
{
    return contrastRatio(a.data(), b.data());
}

} // namespace tvtest
