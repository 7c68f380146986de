/*
 * Compares the engine's value types exactly inside gtest assertions and explains any mismatch.
 * Each type has a describe() overload that prints it and a sameValue() overload that compares it.
 * same() uses both to build an AssertionResult. The vector form reports a length mismatch first,
 * then only the first differing element.
 */
#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tvtest {

// Exact equality of the engine's value types (which have no operator==), with
// both values printed on failure: EXPECT_TRUE(same(actual, expected)).
inline void describe(std::ostream& out, const engine::Vec2& v)
{
    // Floats print with the stream's default precision, so two values that differ only in late
    // digits may look alike in the message.
    out << "(" << v.x << ", " << v.y << ")";
}
inline void describe(std::ostream& out, const engine::Size& s)
{
    out << s.width << " x " << s.height;
}
inline void describe(std::ostream& out, const engine::Rect& r)
{
    describe(out, r.origin);
    out << " ";
    describe(out, r.size);
}
inline void describe(std::ostream& out, const engine::Color3B& c)
{
    // The int casts make the channels print as numbers rather than as characters.
    out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

inline bool sameValue(const engine::Vec2& a, const engine::Vec2& b)
{
    // This is exact float equality with no tolerance: 0.0 equals -0.0, and NaN never equals
    // anything.
    return a.x == b.x && a.y == b.y;
}
inline bool sameValue(const engine::Size& a, const engine::Size& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool sameValue(const engine::Rect& a, const engine::Rect& b)
{
    return sameValue(a.origin, b.origin) && sameValue(a.size, b.size);
}
inline bool sameValue(const engine::Color3B& a, const engine::Color3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

template <typename T>::testing::AssertionResult same(const T& actual, const T& expected)
{
    // T needs both a sameValue and a describe overload here, or the template fails to compile.
    if (sameValue(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    describe(out, actual);
    out << " is not ";
    describe(out, expected);
    return ::testing::AssertionFailure() << out.str();
}

template <typename T>
::testing::AssertionResult same(const std::vector<T>& actual, const std::vector<T>& expected)
{
    if (actual.size() != expected.size()) {
        // Lengths are checked first, so no element is compared when the counts differ.
        return ::testing::AssertionFailure() << actual.size() << " values, not " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ::testing::AssertionResult one = same(actual[i], expected[i]);
        if (!one) {
            // Only the first mismatch is reported, for example "at 2: (1, 2) is not (1, 3)".
            return ::testing::AssertionFailure() << "at " << i << ": " << one.message();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace tvtest
