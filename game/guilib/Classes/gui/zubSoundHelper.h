// The toolkit's sound helpers: a name without an extension gets the shared one (".wav"), and the two
// volumes are stored as well as applied.
#pragma once

#include <string>

void zub_PlayEffect(const std::string& name, bool loop);
void zub_PlayBgMusic(const std::string& name, bool loop);
// Applied to the audio engine (which keeps it within 0..1) and stored, as applied, under "bgValume" /
// "effectValume".
void zub_SetBgMusicValume(float volume);
void zub_SetEffectValume(float volume);
// The audio engine's current volumes.
float zub_GetBgMusicValume();
float zub_GetEffectValume();
