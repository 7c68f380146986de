#pragma once

#include "engine/scenegraph/BlendProtocol.h"

namespace engine {

class Texture2D;

// A node drawn with a texture and a blend function.
class TextureProtocol : public BlendProtocol {
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

} // namespace engine
