// Shader sources; the attribute, uniform and varying names are the engine's contract (docs/formats.md).
#include "data/Shaders.h"

namespace assetgen {

// Holds the GLSL sources for drawing sprites and for a grey filter, and writes them under
// shaders/. Both declare v_texCoord and v_fragmentColor, so a varying renamed in one must be
// renamed in the other for the pair to link.
const char* const kSpriteVertexShader = R"(// Sprite vertex shader: model-view-projection transform; texture coordinate and vertex colour passed through.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform mat4 u_MVPMatrix;

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_fragmentColor = a_color;
}
)";

// The weights add up to 1, so white stays white. Only the vertex colour's alpha is used, so an rgb
// tint has no effect: opaque red at vertex alpha 0.5 gives grey 0.1495 with alpha 0.5.
const char* const kGrayFragmentShader = R"(// Grey filter: the texture's luminance in rgb, its alpha kept, all scaled by the vertex colour's alpha
// (textures are premultiplied, so the grey stays premultiplied too).
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;

uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, texel.a) * v_fragmentColor.a;
}
)";

// Stops at the first failure: if the vertex shader cannot be written, the fragment shader is not
// attempted.
bool writeShaders(Output& out) {
  return out.writeText("shaders/sprite.vs", kSpriteVertexShader) && out.writeText("shaders/grayFilter.fs", kGrayFragmentShader);
}

}  // namespace assetgen
