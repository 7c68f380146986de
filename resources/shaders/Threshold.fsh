// Soft water drops drawn into a render texture overlap and add up their alpha; where the sum
// passes one half the water is solid, elsewhere nothing is drawn, so touching drops merge.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(EN_Texture0, v_texCoord);
    float solid = step(0.5, texel.a);
    gl_FragColor = v_fragmentColor * vec4(texel.rgb / max(texel.a, 0.001), 1.0) * solid;
}
