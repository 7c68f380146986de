#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/rendering/BlendFunc.h"
#include "engine/rendering/RenderCommand.h"

#include <GL/glew.h>

namespace engine {

class GLProgram;
class TextureAtlas;

// Draws every quad of a texture atlas with one draw call (sprite batch
// nodes). The program and the atlas are not owned and must live until the
// frame is rendered.
class BatchCommand : public RenderCommand {
public:
    BatchCommand();

    // The texture is taken from the atlas.
    void init(float globalOrder, GLProgram* glProgram, const BlendFunc& blendType, TextureAtlas* textureAtlas,
        const Mat4& modelViewTransform);
    // Program with its built-ins, texture, blend, then the atlas's quads.
    void execute() const;

    GLuint getTextureID() const { return _textureID; }
    GLProgram* getGLProgram() const { return _glProgram; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }

private:
    GLuint _textureID = 0;
    GLProgram* _glProgram = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    TextureAtlas* _textureAtlas = nullptr;
    Mat4 _mv;
};

} // namespace engine
