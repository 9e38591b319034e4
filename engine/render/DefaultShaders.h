// Built-in GLSL ES 1.00 sources: the standard sprite program, its untinted twin, the grey filter and the
// stencil alpha test.
// They stand in for the asset files of the same purpose when those are missing, and share their interface:
// attributes a_position, a_texCoord, a_color; uniform u_MVPMatrix; sampler u_texture.
#pragma once

namespace eng::shaders {

inline constexpr const char* kSpriteVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
  v_fragmentColor = a_color;
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_fragmentColor;
}
)";

// Sprites in their own colours (every vertex white) and the backdrop picture: the texture as it is. Without
// the multiply by the vertex colour the software GPU fills a pixel in about two thirds of the time.
inline constexpr const char* kUntintedFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Premultiplied input: grey of the colour, alpha kept, both scaled by the vertex alpha.
inline constexpr const char* kGrayFilterFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a) * v_fragmentColor.a;
}
)";

// Used while drawing a clip's mask: fragments at or below the threshold leave no mark.
inline constexpr const char* kAlphaTestFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
  if (c.a <= u_alphaThreshold) discard;
  gl_FragColor = c;
}
)";

inline constexpr const char* kSpriteVertexFile = "shaders/sprite.vs";
inline constexpr const char* kGrayFilterFragmentFile = "shaders/grayFilter.fs";

}  // namespace eng::shaders
