// Shader compilation with readable failures.
#include "engine/render/gl/GLShader.h"

#include <vector>

#include "engine/core/Log.h"

namespace eng::gl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return "no details";
  std::vector<char> text(size_t(length) + 1, '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(const std::string& name, GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log("GL: %s shader of '%s' does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
        name.c_str(), infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

LinkedProgram linkProgram(const std::string& name, const std::string& vertexSource,
                          const std::string& fragmentSource) {
  GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = vertex ? compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return {};
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, kPositionSlot, "a_position");
  glBindAttribLocation(program, kTexCoordSlot, "a_texCoord");
  glBindAttribLocation(program, kColorSlot, "a_color");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log("GL: program '%s' does not link: %s", name.c_str(), infoLog(program, true).c_str());
    glDeleteProgram(program);
    return {};
  }
  LinkedProgram linked;
  linked.program = program;
  linked.mvpMatrix = glGetUniformLocation(program, "u_MVPMatrix");
  linked.texture = glGetUniformLocation(program, "u_texture");
  linked.alphaThreshold = glGetUniformLocation(program, "u_alphaThreshold");
  return linked;
}

}  // namespace

LinkedProgram buildProgram(const std::string& name, const std::string& vertexSource,
                           const std::string& fragmentSource) {
  LinkedProgram linked = linkProgram(name, vertexSource, fragmentSource);
  // Programs are built at start and custom ones once, on first use; the compiler's own tables (with a
  // software driver, its library of built-in functions: some 6 MB of heap) would otherwise stay resident
  // for the whole run. The driver sets them up again, in about a millisecond, for a later program.
  glReleaseShaderCompiler();
  return linked;
}

}  // namespace eng::gl
