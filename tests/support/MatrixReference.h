#pragma once

#include "engine/foundation/math/Mat4.h"

namespace tvtest {

// The matrix product as a plain sum over k, starting from 0: the reference the
// engine's fast paths must match bit for bit.
inline engine::Mat4 referenceProduct(const engine::Mat4& a, const engine::Mat4& b)
{
    engine::Mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            }
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

} // namespace tvtest
