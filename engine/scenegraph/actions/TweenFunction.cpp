/*
 * Easing curves on single-precision t, which mix float pow with double sin, cos and pow under
 * explicit casts. Ease in and ease out raise t to a power. The sine curves use a quarter wave of
 * cosine or sine. The elastic curves multiply a sine swing by a power-of-two decay.
 */
#include "engine/scenegraph/actions/TweenFunction.h"

#include <cmath>

namespace engine {

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float HALF_PI_F = 1.5707964f;

// sin(((u - period / 4) x 2 pi) / period), the swing of the elastic curves.
float elasticSwing(float u, float period)
{
    return static_cast<float>(std::sin(static_cast<double>(((u - period * 0.25f) * PI_F * 2.0f) / period)));
}

} // namespace

float tweenEaseIn(float t, float rate)
{
    return std::pow(t, rate);
}

float tweenEaseOut(float t, float rate)
{
    return std::pow(t, 1.0f / rate);
}

float tweenEaseInOut(float t, float rate)
{
    const float u = t * 2.0f;
    if (u < 1.0f) {
        // Worked: rate 2 at t 0.25 gives u 0.5 and a result of 0.125. At t 0.75 it gives u 1.5 and
        // a result of 1 - 0.125 = 0.875.
        return std::pow(u, rate) * 0.5f;
    }
    return 1.0f - std::pow(2.0f - u, rate) * 0.5f;
}

float tweenSineIn(float t)
{
    return 1.0f - static_cast<float>(std::cos(static_cast<double>(t * HALF_PI_F)));
}

float tweenSineOut(float t)
{
    return static_cast<float>(std::sin(static_cast<double>(t * HALF_PI_F)));
}

float tweenElasticIn(float t, float period)
{
    // The formula below is not exactly 0 at t 0, because the decay there is 2^-10 and not 0. So
    // both ends are returned just as given.
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    const float u = t - 1.0f;
    const auto a = static_cast<float>(std::pow(2.0, static_cast<double>(u * 10.0f)));
    return -(elasticSwing(u, period) * a);
}

float tweenElasticOut(float t, float period)
{
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    // The decay is 2^(-10 t): 1 at t 0 and about 0.001 near t 1, so the swing dies out as t nears
    // 1.
    const auto a = static_cast<float>(std::pow(2.0, static_cast<double>(t * -10.0f)));
    return elasticSwing(t, period) * a + 1.0f;
}

} // namespace engine
