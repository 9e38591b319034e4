// The "New Best" banner armature (animation/NewBestAnimation/NewAnimation.ExportJson) with "appear" and "disappear".
#pragma once

#include "core/Output.h"

#include <string>

namespace assetgen {

std::string newBestArmatureJson();
bool writeArmature(Output& out);

}  // namespace assetgen
