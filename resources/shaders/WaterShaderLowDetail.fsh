// The vertex colours of the water, a little darker towards the bottom of the arena.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    float depth = 0.8 + 0.2 * clamp(v_texCoord.y * 2.0, 0.0, 1.0);
    gl_FragColor = vec4(v_fragmentColor.rgb * depth, v_fragmentColor.a);
}
