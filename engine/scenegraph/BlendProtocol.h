#pragma once

#include "engine/rendering/BlendFunc.h"

namespace engine {

// A node drawn with a GL blend function.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;

    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

} // namespace engine
