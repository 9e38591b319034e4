// The game's 21 effect sounds: one synthesis recipe each, written as audio/<name>.mp3.
#pragma once

#include "audio/Synth.h"
#include "core/Output.h"

#include <string>
#include <vector>

namespace assetgen {

struct SoundRecipe {
  std::string name;
  double maxSeconds;  // the recipe must stay shorter; the tests hold the decoded files to the same limits
  Track (*make)();
};

std::vector<SoundRecipe> soundRecipes();
bool writeSound(Output& out, const SoundRecipe& recipe);

}  // namespace assetgen
