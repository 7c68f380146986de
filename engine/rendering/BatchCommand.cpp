/*
 * Renders a sprite atlas. init records the order, program, blend, atlas and model-view matrix;
 * execute later replays them as GL state and then has the atlas draw its quads.
 */
#include "engine/rendering/BatchCommand.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"

namespace engine {

BatchCommand::BatchCommand()
{
    _type = Type::BATCH_COMMAND;
}

void BatchCommand::init(float globalOrder, GLProgram* glProgram, const BlendFunc& blendType,
    TextureAtlas* textureAtlas, const Mat4& modelViewTransform)
{
    _globalOrder = globalOrder;
    _glProgram = glProgram;
    _blendType = blendType;
    _textureAtlas = textureAtlas;
    // The texture name is cached at init; it is 0 when the atlas or its texture is missing.
    _textureID = (textureAtlas && textureAtlas->getTexture()) ? textureAtlas->getTexture()->getName() : 0;
    _mv = modelViewTransform;
}

void BatchCommand::execute() const
{
    // Without a program or an atlas, no GL state is touched and nothing is drawn.
    if (!_glProgram || !_textureAtlas) {
        return;
    }
    _glProgram->use();
    // glUniform writes to the current program, so use() must come before the built-in uniforms are
    // set.
    _glProgram->setUniformsForBuiltinsMV(_mv);
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    _textureAtlas->drawQuads();
}

} // namespace engine
