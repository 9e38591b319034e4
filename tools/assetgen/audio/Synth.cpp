// Sample-by-sample synthesis; phases are accumulated so glides stay click-free.
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Voices are added onto whatever the sample buffer already holds, so they can overlap and be
// placed in any order. tone and noise both run sample by sample from their start, shaped by
// envelopeAt, and drop whatever would pass the end of the buffer; bell is a stack of tones. finish
// belongs last: it scales the mix and shortens the buffer, so a voice added later could exceed the
// peak or be cut off.
double envelopeAt(const Envelope& env, double t, double duration) {
  double level;
  if (t < env.attack)
    level = t / std::max(env.attack, 1e-6);
  else
    level = env.sustain + (1 - env.sustain) * std::exp(-(t - env.attack) / std::max(env.decay, 1e-6));
  const double untilEnd = duration - t;
  // The release lies inside the duration and multiplies the decay already under way. For a 0.06 s
  // note with a 0.01 s release, the factor is 0.5 at 0.055 s.
  if (untilEnd < env.release) level *= std::max(0.0, untilEnd / std::max(env.release, 1e-6));
  return level;
}

// phase counts cycles, not radians, and only its fraction matters, so callers can let it grow
// without wrapping it.
double waveAt(Wave wave, double phase) {
  const double x = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * x);
    case Wave::Triangle: return 4 * std::fabs(x - 0.5) - 1;
    case Wave::Square: return x < 0.5 ? 0.8 : -0.8;
    case Wave::Saw: return 2 * x - 1;
  }
  return 0;
}

}  // namespace

// Equal temperament around note 69 at 440 Hz: 12 semitones double the frequency, so 81 gives 880
// Hz.
double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Track::Track(double seconds) : samples_(static_cast<size_t>(seconds * kSampleRate), 0.0f) {}

void Track::tone(double start, double duration, double freq, double amp, Wave wave, const Envelope& env, double freqEnd,
                 double vibrato) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(duration * kSampleRate);
  double phase = 0;
  // Band-limit the bright waves a little with a one-pole low-pass so they never sound harsh.
  double smooth = 0;
  // An alpha of 1 passes the sine through unchanged; the other waves lose some of their upper
  // harmonics.
  const double alpha = (wave == Wave::Sine) ? 1.0 : 0.35;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The glide is geometric, so equal times cover equal musical intervals: from 300 to 1200 Hz it
    // passes 600 Hz halfway. freq must be above zero.
    double f = freqEnd > 0 ? freq * std::pow(freqEnd / freq, t / duration) : freq;
    // The vibrato rate is fixed at 5.5 Hz; the argument is only the depth in semitones either way.
    if (vibrato > 0) f *= std::pow(2.0, vibrato / 12.0 * std::sin(2 * M_PI * 5.5 * t));
    phase += f / kSampleRate;
    smooth += alpha * (waveAt(wave, phase) - smooth);
    samples_[first + i] += static_cast<float>(amp * envelopeAt(env, t, duration) * smooth);
  }
}

void Track::bell(double start, double duration, double freq, double amp) {
  const double ratios[4] = {1.0, 2.01, 3.02, 4.17};
  const double levels[4] = {1.0, 0.45, 0.22, 0.12};
  const double decays[4] = {0.35, 0.18, 0.1, 0.06};
  for (int i = 0; i < 4; ++i) {
    // Decay times scale with the duration, but not below that of a 0.4 s bell, so short bells
    // still ring. At 0.55 s the lowest partial has a time constant of about 0.19 s and the highest
    // 0.033 s.
    Envelope env{0.002, decays[i] * std::max(0.4, duration), 0.0, 0.03};
    tone(start, duration, freq * ratios[i], amp * levels[i], Wave::Sine, env);
  }
}

void Track::noise(double start, double duration, double amp, double cutoffStart, double cutoffEnd, const Envelope& env,
                  uint32_t seed, bool highpass) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(duration * kSampleRate);
  // A xorshift generator started at zero would stay at zero, which is why that seed is replaced.
  uint32_t state = seed ? seed : 1;
  double low = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = (state / 4294967296.0) * 2 - 1;
    const double t = static_cast<double>(i) / kSampleRate;
    const double cutoff = cutoffStart * std::pow(cutoffEnd / cutoffStart, t / duration);
    const double a = 1 - std::exp(-2 * M_PI * cutoff / kSampleRate);
    low += a * (white - low);
    // The high-pass is what the low-pass leaves over, so there a rising cutoff thins the noise
    // out.
    const double v = highpass ? white - low : low;
    samples_[first + i] += static_cast<float>(amp * envelopeAt(env, t, duration) * v);
  }
}

void Track::finish(double peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A silent or empty track keeps its length; going on would divide by zero.
  if (loudest <= 0) return;
  const float gain = static_cast<float>(peak / loudest);
  for (float& s : samples_) s *= gain;
  // Drop the inaudible tail (below -60 dB), keeping a few milliseconds of it.
  size_t end = samples_.size();
  while (end > 0 && std::fabs(samples_[end - 1]) < 0.001f) --end;
  // Keeps 220 samples (5 ms) past the last audible one, never growing the buffer.
  samples_.resize(std::min(samples_.size(), end + kSampleRate / 200));
  // A 4 ms fade-out keeps the cut click-free (every voice has its own attack).
  const size_t fade = std::min<size_t>(samples_.size() / 2, kSampleRate / 250);
  // Runs backwards from the end: the very last sample is multiplied by 0 and the gain rises
  // towards 1 further in.
  for (size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / fade;
    samples_[samples_.size() - 1 - i] *= k;
  }
}

}  // namespace assetgen
