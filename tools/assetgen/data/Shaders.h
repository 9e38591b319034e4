// The two GLSL ES 1.00 shader files the engine loads at run time.
#pragma once

#include "core/Output.h"

namespace assetgen {

extern const char* const kSpriteVertexShader;
extern const char* const kGrayFragmentShader;
bool writeShaders(Output& out);

}  // namespace assetgen
