// Compiling and linking GLSL ES programs with the engine's fixed attribute slots.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace eng::gl {

// Attribute slots shared by every program, bound before linking.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kTexCoordSlot = 1;
constexpr GLuint kColorSlot = 2;

struct LinkedProgram {
  GLuint program = 0;
  GLint mvpMatrix = -1;
  GLint texture = -1;
  GLint alphaThreshold = -1;
};

// Zero program and one log line naming `name` and the compiler's message when it fails.
LinkedProgram buildProgram(const std::string& name, const std::string& vertexSource,
                           const std::string& fragmentSource);

}  // namespace eng::gl
