// The low-detail water with moving light bands over it.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    float depth = 0.8 + 0.2 * clamp(v_texCoord.y * 2.0, 0.0, 1.0);
    float ripple = 0.06 * sin(v_texCoord.x * 60.0 + v_texCoord.y * 25.0 + EN_Time.y * 2.0);
    gl_FragColor = vec4(v_fragmentColor.rgb * (depth + ripple), v_fragmentColor.a);
}
