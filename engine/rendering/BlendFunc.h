#pragma once

#include <GL/glew.h>

namespace engine {

// A pair of GL blend factors. {GL_ONE, GL_ZERO} means blending off.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ZERO;

    static const BlendFunc DISABLE; // {GL_ONE, GL_ZERO}
    static const BlendFunc ALPHA_PREMULTIPLIED; // {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
};

inline constexpr BlendFunc BlendFunc::DISABLE { GL_ONE, GL_ZERO };
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };

} // namespace engine
