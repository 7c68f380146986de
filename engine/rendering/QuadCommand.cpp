/*
 * Fills quad commands and derives the material ID that decides which consecutive commands may
 * share a draw call, then sets GL state for drawing them.
 */
#include "engine/rendering/QuadCommand.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/GLStateCache.h"

#include <xxhash.h>

namespace engine {

namespace {

// A fixed byte order makes the hash key, and so the material ID, the same on any host.
void putLittleEndian(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

} // namespace

QuadCommand::QuadCommand()
{
    _type = Type::QUAD_COMMAND;
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
    const BlendFunc& blendType, V3F_C4B_T2F_Quad* quads, int32_t quadCount, const Mat4& mv)
{
    _globalOrder = globalOrder;
    _quadsCount = quadCount;
    _quads = quads;
    // Clearing the reference makes getModelView return the copy just stored.
    _mvSource = nullptr;
    _mv = mv;
    setMaterial(textureID, glProgramState, blendType);
}

void QuadCommand::generateMaterialID()
{
    // Returning 0 here keeps commands with their own uniforms or no program from being merged.
    if (!_glProgramState || !_glProgramState->getGLProgram() || _glProgramState->getUniformCount() > 0) {
        _materialID = 0;
        return;
    }
    unsigned char key[16];
    putLittleEndian(key, _glProgramState->getGLProgram()->getProgram());
    putLittleEndian(key + 4, _textureID);
    putLittleEndian(key + 8, _blendType.src);
    putLittleEndian(key + 12, _blendType.dst);
    // Seed 0; equal program, texture and blend always give equal IDs.
    _materialID = XXH32(key, sizeof(key), 0);
}

void QuadCommand::useMaterial() const
{
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    // Without a program state only texture and blend are set.
    if (_glProgramState) {
        _glProgramState->apply(getModelView());
    }
}

} // namespace engine
