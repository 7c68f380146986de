#pragma once

#include "engine/foundation/math/Vec2.h"

// A three-point curve in the background's coordinates, copied by value into
// whatever lays things out along it. The point at parameter t (0..1) is
// (1 - t)^2 start + 2 t (1 - t) control + t^2 end.
struct QuadraticBezier {
    QuadraticBezier() = default;
    QuadraticBezier(
        const engine::Vec2& startPoint, const engine::Vec2& controlPoint, const engine::Vec2& endPoint)
        : start(startPoint)
        , control(controlPoint)
        , end(endPoint)
    {
    }

    engine::Vec2 start;
    engine::Vec2 control;
    engine::Vec2 end;
};
