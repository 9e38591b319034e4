// A tiny additive/subtractive synthesiser for the sound effects: notes, bells, sweeps and filtered noise on a mono track.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, then an exponential fall with time constant `decay` (seconds); `release` fades the tail to zero.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 0.0;  // level the fall settles to (0..1)
  double release = 0.02;
};

class Track {
 public:
  explicit Track(double seconds);
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }
  double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

  // A note that may glide from `freq` to `freqEnd` (0: no glide); vibrato in Hz of depth `vibrato` semitones.
  void tone(double start, double duration, double freq, double amp, Wave wave, const Envelope& env, double freqEnd = 0,
            double vibrato = 0);
  // Struck-metal tone: a few inharmonic partials that die away at different rates.
  void bell(double start, double duration, double freq, double amp);
  // Noise through a low-pass whose cutoff moves from `cutoffStart` to `cutoffEnd` Hz.
  void noise(double start, double duration, double amp, double cutoffStart, double cutoffEnd, const Envelope& env,
             uint32_t seed, bool highpass = false);
  // Scales so the loudest sample is `peak` (< 1, so nothing clips) and shortens any silent tail.
  void finish(double peak);

 private:
  std::vector<float> samples_;
};

double noteHz(int midiNote);

}  // namespace assetgen
