/*
 * Defines the named constants of the three colour types and turns float channels into bytes by
 * scaling each one by 255 and keeping the low byte of the truncated result.
 */
#include "engine/foundation/Types.h"

#include <cstdint>

namespace engine {

namespace {

// Channel * 255 truncated toward zero; only the low 8 bits are kept. Values
// outside the int64 range (and NaN) give 0 instead of undefined behaviour.
uint8_t lowByteOfScaled(float channel)
{
    // Example: 1.0 gives 255, 0.999 gives 254.745 and so 254, 1.5 gives 382 with low byte 126, and
    // -0.1 gives -25 with low byte 231.
    const float scaled = channel * 255.0f;
    // The bound lies just inside the int64 range, so the cast below is defined; NaN fails both
    // comparisons and gives 0.
    if (!(scaled > -9.0e18f && scaled < 9.0e18f)) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(scaled)) & 0xFFu);
}

} // namespace

Color4B::Color4B(const Color4F& c)
    : r(lowByteOfScaled(c.r))
    , g(lowByteOfScaled(c.g))
    , b(lowByteOfScaled(c.b))
    , a(lowByteOfScaled(c.a))
{
}

// Constant arguments to constexpr constructors make these constant-initialized, so their values
// hold even when read from other files' static initializers.
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);

const Color4F Color4F::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F Color4F::YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
const Color4F Color4F::BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const Color4F Color4F::GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const Color4F Color4F::RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color4F Color4F::MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
const Color4F Color4F::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
// Converting this constant to Color4B gives 0.5 * 255 = 127.5, truncated to 127, the same as
// Color4B::ORANGE.
const Color4F Color4F::ORANGE(1.0f, 0.5f, 0.0f, 1.0f);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1.0f);

} // namespace engine
