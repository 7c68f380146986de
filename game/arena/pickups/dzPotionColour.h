#pragma once

#include <cstdint>

// The colours of the cauldrons challenge: 0 blue, 1 red, 2 yellow; 3 is no
// colour yet. Each names its frames and animations.
struct dzPotionColour {
    static constexpr int32_t kBlue = 0;
    static constexpr int32_t kRed = 1;
    static constexpr int32_t kYellow = 2;
    static constexpr int32_t kNone = 3;

    // "blue", "red" or "yellow"; null for any other colour.
    static const char* name(int32_t colour);
};
