/*
 * GLSL vertex and fragment shader sources kept as string constants. Vertex shaders move a_position
 * by EN_MVPMatrix or EN_PMatrix and pass colour and texture coordinates on through varyings;
 * fragment shaders combine those with EN_Texture0 and uniforms. EN_MVPMatrix, EN_PMatrix and
 * EN_Texture0 are not declared in these sources, so they compile only with declarations placed
 * ahead of them. A vertex and fragment shader pair must agree on varying names: v_fragmentColor
 * and v_texCoord, v_color and v_texcoord, or TextureCoordOut. The GL_ES blocks add precision
 * qualifiers that desktop GLSL does not take.
 */
#include "engine/rendering/Shaders.h"

namespace engine {
namespace shaders {

// Full model-view-projection transform, with colour and texture coordinates passed through
// unchanged.
const char* const positionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = EN_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Applies only the projection, for positions already moved by the model-view matrix.
const char* const positionTextureColorNoMVPVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = EN_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Per-vertex colour only, with no texture coordinates.
const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = EN_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Texture coordinates only, with no colour varying.
const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = EN_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// One colour for every vertex from u_color, and a point size for point primitives.
const char* const positionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = EN_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Premultiplies the colour by its alpha, so (1, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5). Its attribute
// and varying names are lowercase, unlike the others.
const char* const positionLengthTextureColorVert = R"(
#ifdef GL_ES
precision lowp float;
#endif

attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = EN_MVPMatrix * a_position;
}
)";

// Flips v, so a texture coordinate y of 0.2 reaches the fragment as 0.8.
const char* const position3DVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying vec2 TextureCoordOut;

void main()
{
    gl_Position = EN_MVPMatrix * a_position;
    TextureCoordOut = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Each joint is three vec4 rows of a 3x4 matrix, so joint 2 reads palette entries 6, 7 and 8 and
// the 60 joints take 180 entries. The first influence is always added; the others only when their
// weight is above 0. The weighted rows are summed and dotted with (position, 1).
const char* const skinPosition3DVert = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;

const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

varying vec2 TextureCoordOut;

void addInfluence(int index, float weight, inout vec4 row0, inout vec4 row1, inout vec4 row2)
{
    int first = index * 3;
    row0 += u_matrixPalette[first] * weight;
    row1 += u_matrixPalette[first + 1] * weight;
    row2 += u_matrixPalette[first + 2] * weight;
}

vec4 getPosition()
{
    vec4 row0 = vec4(0.0);
    vec4 row1 = vec4(0.0);
    vec4 row2 = vec4(0.0);
    addInfluence(int(a_blendIndex[0]), a_blendWeight[0], row0, row1, row2);
    if (a_blendWeight[1] > 0.0) {
        addInfluence(int(a_blendIndex[1]), a_blendWeight[1], row0, row1, row2);
    }
    if (a_blendWeight[2] > 0.0) {
        addInfluence(int(a_blendIndex[2]), a_blendWeight[2], row0, row1, row2);
    }
    if (a_blendWeight[3] > 0.0) {
        addInfluence(int(a_blendIndex[3]), a_blendWeight[3], row0, row1, row2);
    }
    vec4 p = vec4(a_position, 1.0);
    return vec4(dot(p, row0), dot(p, row1), dot(p, row2), 1.0);
}

void main()
{
    gl_Position = EN_MVPMatrix * getPosition();
    TextureCoordOut = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Texture colour modulated by vertex colour.
const char* const positionTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(EN_Texture0, v_texCoord);
}
)";

// Discards texels whose alpha is at or below EN_alpha_value, which, unlike EN_Texture0, is
// declared here.
const char* const positionTextureColorAlphaTestFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float EN_alpha_value;

void main()
{
    vec4 texColor = texture2D(EN_Texture0, v_texCoord);
    if (texColor.a <= EN_alpha_value) {
        discard;
    }
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Interpolated vertex colour only.
const char* const positionColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Texture colour only.
const char* const positionTextureFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(EN_Texture0, v_texCoord);
}
)";

// Texture tinted by one uniform colour for the whole draw.
const char* const positionTextureUColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(EN_Texture0, v_texCoord) * u_color;
}
)";

// Takes only alpha from the texture; the colour comes from the vertex.
const char* const positionTextureA8ColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(EN_Texture0, v_texCoord).a);
}
)";

// step gives 1 where the texture coordinate lies within length 1 of the origin and 0 outside, so
// length 0.5 keeps the colour and 1.2 clears it; exactly 1 keeps it.
const char* const positionLengthTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Alpha ramps from a distance of 0.46 to 0.54, so a distance of 0.5 gives half of the text alpha.
const char* const labelDistanceFieldNormalFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;

void main()
{
    float dist = texture2D(EN_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// Outside the glyph the colour falls back to u_effectColor with alpha mu. At a distance of 0.36,
// alpha is 0 and sqrt gives 0.6, so mu is about 0.104.
const char* const labelDistanceFieldGlowFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;

void main()
{
    float dist = texture2D(EN_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist);
    float mu = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, mu) * color.a);
}
)";

// Text colour from the uniform, with coverage from the texture alpha.
const char* const labelNormalFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;

void main()
{
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(EN_Texture0, v_texCoord).a);
}
)";

// Texture alpha is the glyph and red is the outline; texels with no outline are discarded.
const char* const labelOutlineFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;

void main()
{
    vec4 texel = texture2D(EN_Texture0, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    if (outlineAlpha > 0.0) {
        vec4 color = u_textColor * fontAlpha + u_effectColor * (1.0 - fontAlpha);
        gl_FragColor = v_fragmentColor * vec4(color.rgb, max(fontAlpha, outlineAlpha) * color.a);
    } else {
        discard;
    }
}
)";

// One uniform colour for every fragment.
const char* const colorFrag3D = R"(
#ifdef GL_ES
precision lowp float;
varying lowp vec4 DestinationColor;
#else
varying vec4 DestinationColor;
#endif
uniform vec4 u_color;

void main()
{
    gl_FragColor = u_color;
}
)";

// Texture at the flipped coordinates from the 3D vertex shaders, tinted by u_color.
const char* const textureFrag3D = R"(
#ifdef GL_ES
precision lowp float;
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;

void main()
{
    gl_FragColor = texture2D(EN_Texture0, TextureCoordOut) * u_color;
}
)";

} // namespace shaders
} // namespace engine
