// SDL2_mixer: device set-up, effect chunks, the music stream and volumes.
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Also the most effects that can sound at once: with every channel busy, playEffect logs and the
// new effect is dropped.
constexpr int kChannels = 32;
constexpr size_t kMaxSoundFileBytes = 64u << 20;  // a sound larger than this is not one of ours

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64 and 1.7 is clamped to 128. NaN and infinity
// are caught first and play at full volume, because clamping would let a NaN through to the
// rounding.
int mixerVolume(float volume) {
  if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

// Each failure undoes the steps already taken, so a null result leaves no subsystem running. A
// missing MP3 decoder is only logged, since other formats can still play.
std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("Audio: SDL audio did not start (%s); the game runs silent", SDL_GetError());
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) log("Audio: no MP3 decoder (%s)", Mix_GetError());
  // Mono, as every sound of the game is: preloaded effects are held decoded in the device's format, so a
  // second channel would only double their memory.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
    log("Audio: cannot open an audio device (%s); the game runs silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

// Playback halts before its data is freed, and the chunks are cleared by hand because members are
// destroyed only after this body, when the mixer would already be closed.
SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk, or reads and decodes the file on first use. The map keeps ownership
// and drops nothing before the destructor, so the pointer stays valid for the backend's lifetime.
Mix_Chunk* SdlMixerBackend::chunk(const std::string& fullPath) {
  if (auto it = chunks_.find(fullPath); it != chunks_.end()) return it->second.get();
  if (std::find(failed_.begin(), failed_.end(), fullPath) != failed_.end()) return nullptr;
  std::optional<std::vector<unsigned char>> bytes = FileLoader::shared().readBytes(fullPath);
  Mix_Chunk* loaded = nullptr;
  if (bytes && bytes->size() <= kMaxSoundFileBytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    loaded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decodes fully, so the bytes can go afterwards
  }
  if (!loaded) {
    log("Audio: cannot load effect '%s' (%s)", fullPath.c_str(), bytes ? Mix_GetError() : "unreadable");
    failed_.push_back(fullPath);
    return nullptr;
  }
  // setEffectsVolume reaches only chunks already in the map, so a new one takes the current volume
  // here.
  Mix_VolumeChunk(loaded, effectsVolume_);
  chunks_.emplace(fullPath, std::unique_ptr<Mix_Chunk, ChunkDeleter>(loaded));
  return loaded;
}

void SdlMixerBackend::preloadEffect(const std::string& fullPath) { chunk(fullPath); }

int SdlMixerBackend::playEffect(const std::string& fullPath, bool loop) {
  Mix_Chunk* c = chunk(fullPath);
  if (!c) return -1;
  // The last argument counts extra repeats: 0 plays once, -1 loops until halted. Mix_PlayMusic
  // below counts plays instead, hence its 1.
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0) log("Audio: no free channel for '%s'", fullPath.c_str());
  return channel;
}

void SdlMixerBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerBackend::playBackgroundMusic(const std::string& fullPath, bool loop) {
  // The old stream reads from musicBytes_, so it must be gone before the buffer is replaced. A
  // file that then fails to load leaves silence, not the previous track.
  stopBackgroundMusic();
  std::optional<std::vector<unsigned char>> bytes = FileLoader::shared().readBytes(fullPath);
  if (!bytes || bytes->size() > kMaxSoundFileBytes) {
    log("Audio: cannot read music '%s'", fullPath.c_str());
    return;
  }
  // SDL_RWFromConstMem does not copy, and music is decoded as it plays, so the bytes must outlive
  // this call.
  musicBytes_ = std::move(*bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    log("Audio: cannot play music '%s' (%s)", fullPath.c_str(), Mix_GetError());
    stopBackgroundMusic();
  }
}

void SdlMixerBackend::pauseBackgroundMusic() {
  if (music_) Mix_PauseMusic();
}

void SdlMixerBackend::resumeBackgroundMusic() {
  if (music_) Mix_ResumeMusic();
}

// Frees the music before the bytes it reads from. With nothing loaded it is harmless, so the
// failure path above can call it too.
void SdlMixerBackend::stopBackgroundMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
}

void SdlMixerBackend::setEffectsVolume(float volume) {
  effectsVolume_ = mixerVolume(volume);
  for (auto& entry : chunks_) Mix_VolumeChunk(entry.second.get(), effectsVolume_);
}

void SdlMixerBackend::setBackgroundMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

int SdlMixerBackend::playingEffectCount() const { return Mix_Playing(-1); }

// The mixer counts paused music as playing, so this and isMusicPaused can both be true.
bool SdlMixerBackend::isMusicPlaying() const { return music_ && Mix_PlayingMusic() != 0; }

bool SdlMixerBackend::isMusicPaused() const { return music_ && Mix_PausedMusic() != 0; }

bool installSdlMixerAudio() {
  std::unique_ptr<SdlMixerBackend> backend = SdlMixerBackend::create();
  if (!backend) return false;
  AudioEngine::shared().setBackend(std::move(backend));
  return true;
}

}  // namespace eng
