// Dealing the tray: the first set, each later set with its kind limits, markers and the two playability
// guarantees, and the single squares after a continue. Every draw comes from the engine the caller passes,
// in a fixed order (per piece: marker, kind, and on acceptance its colour), so a seeded game repeats.
#pragma once

#include <cstdint>
#include <random>

#include "game/model/GameState.h"

namespace model {

// The highest kind (exclusive) a set may draw at this score: it widens every 200 points past 1 000 in
// classic and 800 in the other modes.
int kindCeiling(Mode mode, int score);
// The kind a draw gives under a ceiling: trunc(ceiling x draw / 2^32) in single precision, at most
// ceiling - 1 (the largest draws round up to exactly 1 in single precision).
int kindFromDraw(int ceiling, uint32_t draw);
// One draw as a fraction in [0, 1], in single precision.
float unitFromDraw(uint32_t draw);
// A colour 1..7 from one draw.
int drawColour(std::mt19937& rng);
// A kind for a first set: any kind below the ceiling but the tall five-square line.
int drawFirstSetKind(std::mt19937& rng, int ceiling);
// Whether a freshly drawn kind may join the set being drawn (the tray holds the set's pieces so far).
bool mayDeal(const GameState& state, int kind);
// Large pieces counted against the limit: in the last drawn set plus those in the tray now.
int largePieces(const GameState& state);

// The opening set: no limits but the tall line's, no markers, no guarantees.
void dealFirstSet(GameState& state, std::mt19937& rng);
// A new set when every slot is empty, else nothing (false). It is redrawn, starting with a single square,
// until some piece fits and, while refills are owed, until every piece fits (one owed refill is then used);
// a board without an empty square keeps the set it drew, so the game can end.
bool refill(GameState& state, std::mt19937& rng, bool firstIsSingle = false);
// After a continue: a single square in every slot, and the next five refills owed the whole-fit guarantee.
void dealSinglesAfterContinue(GameState& state, std::mt19937& rng);

constexpr int kRefillsOwedAfterContinue = 5;

}  // namespace model
