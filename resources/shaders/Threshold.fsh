// Soft water drops drawn into a render texture overlap and add up their alpha; where the sum
// passes one half the water is solid, in the drops' own colour; a band below that, down to a
// quarter, is its pale foam edge, so the stream stands apart from any sky; fainter texels draw
// nothing. Touching drops merge into one body of water.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(EN_Texture0, v_texCoord);
    vec3 water = texel.rgb / max(texel.a, 0.001);
    float shown = step(0.25, texel.a);
    float solid = step(0.5, texel.a);
    vec3 colour = mix(mix(water, vec3(1.0), 0.75), water, solid);
    gl_FragColor = v_fragmentColor * vec4(colour, 1.0) * shown;
}
