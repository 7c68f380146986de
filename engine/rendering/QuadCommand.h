#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/rendering/BlendFunc.h"
#include "engine/rendering/RenderCommand.h"
#include "engine/rendering/VertexTypes.h"

#include <GL/glew.h>

#include <cstdint>

namespace engine {

class GLProgramState;

// Textured quads in the submitter's node space, copied into the renderer's
// batch at render time. Consecutive quad commands with the same non-zero
// material (program, texture, blend) are drawn with one draw call. The quads
// and the program state are not owned and must live until the frame is
// rendered.
class QuadCommand : public RenderCommand {
public:
    QuadCommand();

    // Stores the order, quads, count and model-view every time; recomputes the
    // material only when texture, program state or blend changed.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
        V3F_C4B_T2F_Quad* quads, int32_t quadCount, const Mat4& mv);
    // init() that refers to mv instead of copying it: mv must stay unchanged
    // until the frame is rendered (a node's own model-view matrix does).
    void initReferencingModelView(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
        const BlendFunc& blendType, V3F_C4B_T2F_Quad* quads, int32_t quadCount, const Mat4& mv)
    {
        _globalOrder = globalOrder;
        _quadsCount = quadCount;
        _quads = quads;
        _mvSource = &mv;
        setMaterial(textureID, glProgramState, blendType);
    }

    // Binds the texture, sets the blend and applies the program state with the
    // command's model-view.
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    const BlendFunc& getBlendType() const { return _blendType; }
    V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    int32_t getQuadCount() const { return _quadsCount; }
    const Mat4& getModelView() const { return _mvSource ? *_mvSource : _mv; }

private:
    void setMaterial(GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType)
    {
        if (_textureID != textureID || _glProgramState != glProgramState || _blendType != blendType) {
            _textureID = textureID;
            _glProgramState = glProgramState;
            _blendType = blendType;
            generateMaterialID();
        }
    }

    // 0 (never merged) when the program state holds user uniforms or is
    // missing; otherwise XXH32 of program name, texture, blend source and blend
    // destination as four little-endian 32-bit integers.
    void generateMaterialID();

    // What a submission writes and the frame reads first, in one cache line
    // with the base; the copied matrix last.
    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    V3F_C4B_T2F_Quad* _quads = nullptr;
    // The referenced model-view matrix, or null for the copy in _mv.
    const Mat4* _mvSource = nullptr;
    int32_t _quadsCount = 0;
    Mat4 _mv;
};

} // namespace engine
