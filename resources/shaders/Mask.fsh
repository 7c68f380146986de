// The sprite's texture shown only where the mask in texture unit 1 is opaque.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    vec4 texel = texture2D(EN_Texture0, v_texCoord);
    float mask = texture2D(EN_Texture1, v_texCoord).a;
    gl_FragColor = v_fragmentColor * texel * mask;
}
