#pragma once

#include <cstdint>

namespace engine {

struct Color4F;

// An opaque 8-bit colour. Default construction gives black.
struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb)
        : r(rr)
        , g(gg)
        , b(bb)
    {
    }

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// An 8-bit colour with alpha. Default construction gives transparent black.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa)
        : r(rr)
        , g(gg)
        , b(bb)
        , a(aa)
    {
    }
    // Alpha 255.
    constexpr explicit Color4B(const Color3B& c)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(255)
    {
    }
    // Each channel times 255, truncated toward zero; the low 8 bits are kept
    // (1.0 gives 255, 0.999 gives 254).
    explicit Color4B(const Color4F& c);

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// A float colour, channels nominally 0.0 to 1.0; same layout as Vec4. Default
// construction gives all zeros.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa)
        : r(rr)
        , g(gg)
        , b(bb)
        , a(aa)
    {
    }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

} // namespace engine
