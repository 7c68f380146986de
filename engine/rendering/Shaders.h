#pragma once

namespace engine {

// GLSL sources of the built-in programs of GLProgramCache. Each is written
// without the built-in uniform header, which GLProgram puts in front.
namespace shaders {

// Vertex stages.
extern const char* const positionTextureColorVert; // EN_MVPMatrix x position; colour and texture coordinates
extern const char* const positionTextureColorNoMVPVert; // EN_PMatrix x position (world-space vertices)
extern const char* const positionColorVert;
extern const char* const positionTextureVert;
extern const char* const positionUColorVert; // colour and point size from uniforms
extern const char* const positionLengthTextureColorVert;
extern const char* const position3DVert;
extern const char* const skinPosition3DVert;

// Fragment stages; the sampler is always EN_Texture0.
extern const char* const positionTextureColorFrag; // colour x texture
extern const char* const positionTextureColorAlphaTestFrag; // discards alpha <= EN_alpha_value
extern const char* const positionColorFrag;
extern const char* const positionTextureFrag;
extern const char* const positionTextureUColorFrag;
extern const char* const positionTextureA8ColorFrag;
extern const char* const positionLengthTextureColorFrag;
extern const char* const labelDistanceFieldNormalFrag;
extern const char* const labelDistanceFieldGlowFrag;
extern const char* const labelNormalFrag;
extern const char* const labelOutlineFrag;
extern const char* const colorFrag3D;
extern const char* const textureFrag3D;

} // namespace shaders
} // namespace engine
