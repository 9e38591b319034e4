// Recipes, tuned by ear: short, clean, peaks below full scale. Notes are MIDI numbers (60 = middle C).
#include "audio/Sounds.h"

#include "audio/Mp3.h"
#include "core/Log.h"

#include <cmath>

namespace assetgen {
namespace {

// Builds each effect by mixing tones, bells and noise bursts into a fresh track and calling finish
// last. Because finish rescales the whole mix to its peak, the amplitudes inside a recipe set only
// the balance between its voices. The table at the end ties each function to a file name and a
// length limit; writeSound then renders the recipe, checks its length, encodes it and writes it.
// Noise seeds are fixed, so a recipe renders the same samples on each run.
Track btn() {  // soft tick
  Track t(0.12);
  t.tone(0, 0.06, 1900, 0.6, Wave::Sine, {0.001, 0.012, 0, 0.01}, 1500);
  t.noise(0, 0.02, 0.25, 6000, 3000, {0.0005, 0.004, 0, 0.005}, 11);
  t.finish(0.55);
  return t;
}

Track put1() {  // a wooden "tock": the piece lands or falls back
  Track t(0.25);
  t.tone(0, 0.2, 520, 0.8, Wave::Sine, {0.001, 0.045, 0, 0.02}, 360);
  t.tone(0, 0.12, 1040, 0.25, Wave::Sine, {0.001, 0.02, 0, 0.02}, 760);
  t.noise(0, 0.03, 0.35, 2500, 800, {0.0005, 0.008, 0, 0.01}, 21);
  t.finish(0.8);
  return t;
}

Track put2() {  // brighter glassy "clack" for a placed square
  Track t(0.28);
  t.tone(0, 0.22, 784, 0.6, Wave::Triangle, {0.001, 0.05, 0, 0.03});
  t.tone(0.004, 0.2, 1175, 0.4, Wave::Sine, {0.001, 0.04, 0, 0.03});
  t.noise(0, 0.025, 0.3, 7000, 3000, {0.0005, 0.006, 0, 0.01}, 22);
  t.finish(0.8);
  return t;
}

// Both sweeps end at 5.2 times their starting pitch (500 to 2600, 750 to 3900), so they stay a
// fifth apart all the way up. Change one end and the other must follow.
Track erase() {  // bright upward sweep with sparkles: a line clears
  Track t(0.75);
  t.tone(0, 0.45, 500, 0.5, Wave::Saw, {0.01, 0.25, 0, 0.15}, 2600);
  t.tone(0, 0.45, 750, 0.3, Wave::Triangle, {0.01, 0.25, 0, 0.15}, 3900);
  t.noise(0, 0.5, 0.25, 1500, 9000, {0.01, 0.2, 0, 0.2}, 31, true);
  const int sparkle[5] = {96, 100, 103, 108, 105};
  // The last sparkle starts at 0.44 s and ends at 0.74 s, just inside the 0.75 s track; a longer
  // one would be cut off.
  for (int i = 0; i < 5; ++i) t.bell(0.12 + i * 0.08, 0.3, noteHz(sparkle[i]), 0.2);
  t.finish(0.85);
  return t;
}

// step must be 1 to 5, as it indexes the notes directly: step 3 plays note 88 with a quieter 100,
// an octave up, 50 ms later.
Track star(int step) {  // rising pentatonic chimes, one step higher per star
  Track t(0.6);
  const int notes[5] = {84, 86, 88, 91, 93};
  const int n = notes[step - 1];
  t.bell(0, 0.55, noteHz(n), 0.7);
  t.bell(0.05, 0.5, noteHz(n + 12), 0.25);
  t.finish(0.8);
  return t;
}
// SoundRecipe::make is a plain function pointer without arguments, so each step needs a function
// of its own.
Track star1() { return star(1); }
Track star2() { return star(2); }
Track star3() { return star(3); }
Track star4() { return star(4); }
Track star5() { return star(5); }

Track starEnough() {  // the rotation power is ready: arpeggio into a full chord
  Track t(1.3);
  const int arp[4] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) t.bell(i * 0.07, 0.6, noteHz(arp[i]), 0.45);
  // The chord enters at 0.28 s, one 0.07 s step after the last arpeggio note, and ends at 1.23 s,
  // inside the 1.3 s track.
  for (int n : {72, 76, 79, 84}) t.tone(0.28, 0.95, noteHz(n), 0.22, Wave::Triangle, {0.02, 0.5, 0.0, 0.3});
  t.noise(0.28, 0.6, 0.06, 4000, 10000, {0.02, 0.3, 0, 0.2}, 41, true);
  t.finish(0.85);
  return t;
}

Track bomb() {  // deep boom with a crackling tail
  Track t(1.5);
  t.tone(0, 1.2, 80, 1.0, Wave::Sine, {0.003, 0.35, 0, 0.3}, 32);
  t.noise(0, 1.3, 0.9, 900, 120, {0.002, 0.3, 0, 0.3}, 51);
  // A second, quieter layer of higher noise; its own seed keeps it from merely doubling the first
  // one.
  t.noise(0.02, 0.6, 0.25, 3000, 600, {0.005, 0.08, 0, 0.2}, 52);
  t.finish(0.9);
  return t;
}

Track over() {  // a falling phrase: the game is lost
  Track t(2.0);
  const int notes[4] = {79, 76, 72, 67};
  // Notes start 0.24 s apart but last 0.26 s, so each fades out under the next. The fourth is held
  // for 0.9 s with a slight vibrato; the 0 before the vibrato argument means no glide.
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 0.9 : 0.26;
    t.tone(i * 0.24, len, noteHz(notes[i]), 0.5, Wave::Triangle, {0.01, i == 3 ? 0.5 : 0.18, 0.0, 0.12}, 0, i == 3 ? 0.15 : 0);
    t.tone(i * 0.24, len, noteHz(notes[i] - 12), 0.25, Wave::Sine, {0.01, 0.3, 0.0, 0.12});
  }
  t.finish(0.8);
  return t;
}

Track newRecord() {  // fanfare
  Track t(2.0);
  const int lead[4] = {72, 76, 79, 84};
  const double at[4] = {0, 0.13, 0.26, 0.42};
  for (int i = 0; i < 4; ++i)
    t.tone(at[i], i == 3 ? 1.1 : 0.16, noteHz(lead[i]), 0.45, Wave::Saw, {0.01, i == 3 ? 0.6 : 0.12, i == 3 ? 0.3 : 0, 0.2}, 0,
           i == 3 ? 0.12 : 0);
  // The backing chord starts and stops together with the held last lead note: both begin at 0.42 s
  // and last 1.1 s.
  for (int n : {60, 64, 67}) t.tone(0.42, 1.1, noteHz(n), 0.22, Wave::Square, {0.02, 0.6, 0.25, 0.25});
  // i % 3 runs through notes 96, 100 and 104 twice.
  for (int i = 0; i < 6; ++i) t.bell(0.45 + i * 0.07, 0.4, noteHz(96 + (i % 3) * 4), 0.12);
  t.finish(0.85);
  return t;
}

Track revive() {  // rising shimmer: the game continues
  Track t(1.5);
  t.tone(0, 1.0, 300, 0.35, Wave::Triangle, {0.2, 0.6, 0, 0.3}, 1200, 0.1);
  // Ten bells climb in steps of three semitones, from note 72 to 99, each ringing on over the
  // following ones.
  for (int i = 0; i < 10; ++i) t.bell(0.05 + i * 0.08, 0.45, noteHz(72 + i * 3), 0.22);
  t.noise(0, 1.1, 0.08, 3000, 12000, {0.3, 0.5, 0, 0.3}, 61, true);
  t.finish(0.85);
  return t;
}

// Plays the notes as bells, each doubled an octave lower by a soft triangle. The last note starts
// at step * (n - 1) and rings for tail, so the track length leaves one step and 0.2 s spare. With
// three notes, step 0.1 and tail 0.55, the track is 1.05 s and the last note ends at 0.75 s.
Track jingle(const std::vector<int>& notes, double step, double tail, double sparkleAmp) {
  Track t(step * notes.size() + tail + 0.2);
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    t.bell(i * step, last ? tail : step * 2.5, noteHz(notes[i]), 0.55);
    t.tone(i * step, last ? tail : step * 1.5, noteHz(notes[i] - 12), 0.25, Wave::Triangle, {0.005, last ? tail * 0.5 : step, 0, 0.08});
  }
  // The sparkles begin 60% of the way through the note run: for five notes at 0.09 s, at 0.27 s.
  // The modulo scatters them over 100, 105, 110, 103, 108 and 101 instead of a plain scale.
  if (sparkleAmp > 0)
    for (int i = 0; i < 6; ++i) t.bell(step * notes.size() * 0.6 + i * 0.05, 0.35, noteHz(100 + (i * 5) % 12), sparkleAmp);
  t.finish(0.85);
  return t;
}
Track good() { return jingle({84, 88}, 0.11, 0.45, 0.0); }
Track great() { return jingle({84, 88, 91}, 0.1, 0.55, 0.1); }
Track amazing() {
  Track t = jingle({84, 88, 91, 96, 100}, 0.09, 0.8, 0.14);
  return t;
}

Track resultAddScore() {  // fast ticking run that climbs as the score counts up
  Track t(1.5);
  // Ticks of 30 ms start every 34 ms, which leaves a 4 ms gap between them. The pitch climbs
  // almost an octave, from 1200 Hz to about 2359 Hz at the last tick.
  for (int i = 0; i < 40; ++i) {
    const double f = 1200 * std::pow(2.0, i / 40.0);
    t.tone(i * 0.034, 0.03, f, 0.5, Wave::Sine, {0.001, 0.008, 0, 0.01});
  }
  t.finish(0.6);
  return t;
}

Track appear() {  // soft whoosh
  Track t(0.6);
  t.noise(0, 0.5, 0.8, 400, 4000, {0.18, 0.15, 0, 0.15}, 71);
  t.tone(0, 0.5, 220, 0.12, Wave::Sine, {0.2, 0.2, 0, 0.2}, 440);
  t.finish(0.6);
  return t;
}

Track startGame() {  // start chime
  Track t(1.2);
  const int notes[3] = {79, 84, 88};
  for (int i = 0; i < 3; ++i) t.bell(i * 0.09, 0.9, noteHz(notes[i]), 0.5);
  // The soft low note joins with the third bell, at 2 * 0.09 = 0.18 s.
  t.tone(0.18, 0.8, noteHz(72), 0.2, Wave::Triangle, {0.01, 0.4, 0, 0.2});
  t.finish(0.8);
  return t;
}

Track useRotate() {  // turn click: two clicks and a quick up-glide
  Track t(0.25);
  t.noise(0, 0.015, 0.6, 5000, 2500, {0.0005, 0.004, 0, 0.005}, 81);
  t.noise(0.06, 0.015, 0.5, 5000, 2500, {0.0005, 0.004, 0, 0.005}, 82);
  t.tone(0.02, 0.14, 600, 0.45, Wave::Triangle, {0.005, 0.05, 0, 0.03}, 1300);
  t.finish(0.75);
  return t;
}

}  // namespace

// The name becomes the output file name, so renaming an entry renames its sound file. Each limit
// lies above the length its recipe gives its track, and finish can only shorten that.
std::vector<SoundRecipe> soundRecipes() {
  return {
      {"btn", 0.3, btn},           {"put1", 0.4, put1},
      {"put2", 0.4, put2},         {"erase", 1.0, erase},
      {"star_1", 0.8, star1},      {"star_2", 0.8, star2},
      {"star_3", 0.8, star3},      {"star_4", 0.8, star4},
      {"star_5", 0.8, star5},      {"star_enough", 1.5, starEnough},
      {"bomb", 2.0, bomb},         {"over", 2.5, over},
      {"newRecord", 2.5, newRecord}, {"revive", 2.0, revive},
      {"good", 1.2, good},         {"great", 1.5, great},
      {"amazing", 2.0, amazing},   {"result_add_score", 2.0, resultAddScore},
      {"appear", 1.0, appear},     {"start_game", 1.5, startGame},
      {"useRotate", 0.4, useRotate},
  };
}

bool writeSound(Output& out, const SoundRecipe& recipe) {
  const Track track = recipe.make();
  // A track exactly as long as its limit is refused too. The check comes before encoding, so
  // nothing is written for a sound that is too long.
  if (track.seconds() >= recipe.maxSeconds) {
    logLine("sound %s lasts %.2f s, over its %.2f s limit", recipe.name.c_str(), track.seconds(), recipe.maxSeconds);
    return false;
  }
  const Bytes mp3 = encodeMp3(track);
  if (mp3.empty()) {
    logLine("sound %s: MP3 encoding failed", recipe.name.c_str());
    return false;
  }
  return out.writeBytes("audio/" + recipe.name + ".mp3", mp3);
}

}  // namespace assetgen
