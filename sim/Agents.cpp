// The three policies. The search works on occupancy masks alone (the marks and colours do not change
// where pieces fit), which keeps a whole tray's search to a few milliseconds.
#include "sim/Agents.h"

#include <algorithm>
#include <bit>

#include "game/model/Pieces.h"
#include "sim/FitMasks.h"

namespace sim {

namespace {

// Square s is bit s, with s = 8 * row + column. Row i is this mask shifted left by 8 * i, column i
// is kCol0 shifted left by i.
constexpr Mask kRow0 = 0xffull;
constexpr Mask kCol0 = 0x0101010101010101ull;
// The two column masks drop the bits that a sideways shift by one carries from the end of one row
// into the next.
constexpr Mask kNotColH = ~(kCol0 << 7);
constexpr Mask kNotColA = ~kCol0;

// The squares `kind` covers with its head on `square`.
Mask pieceSquares(int kind, int square) {
  const KindMasks& masks = kindMasks()[static_cast<std::size_t>(kind)];
  Mask squares = 0;
  // The square must be a head where the piece fits: nothing here stops an offset from running past
  // the board, and a shift by 64 or more is undefined.
  for (int i = 0; i < masks.count; ++i) squares |= Mask{1} << (square + masks.offsets[static_cast<std::size_t>(i)]);
  return squares;
}

struct Dropped {
  Mask occupied;
  int lines;
};

// Places the piece and removes the full rows and columns.
Dropped drop(Mask occupied, Mask squares) {
  // Full lines are collected first and removed together, so a row and a column that cross both
  // count. Completing row 2 and column 5 at once gives 2 lines and frees 15 squares.
  Mask after = occupied | squares, cleared = 0;
  int lines = 0;
  for (int i = 0; i < model::kSide; ++i) {
    const Mask row = kRow0 << (8 * i), col = kCol0 << i;
    if ((after & row) == row) cleared |= row, ++lines;
    if ((after & col) == col) cleared |= col, ++lines;
  }
  return {after & ~cleared, lines};
}

// The number of the highest row still holding a filled square, or -1 on an empty board. With bit
// 42 as the highest, 63 - 21 = 42 and 42 / 8 is row 5.
int topRowLeft(Mask occupied) { return occupied ? (63 - std::countl_zero(occupied)) / 8 : -1; }

// Adds up the row numbers of the covered squares: squares 10, 18 and 26 give 1 + 2 + 3 = 6.
// greedyMove uses it as the last tie-break, towards low rows.
int rowSum(int kind, int square) {
  const KindMasks& masks = kindMasks()[static_cast<std::size_t>(kind)];
  int sum = 0;
  for (int i = 0; i < masks.count; ++i) sum += (square + masks.offsets[static_cast<std::size_t>(i)]) / 8;
  return sum;
}

// Every order of the pieces left; below the last piece only the most promising placements of each piece
// (by the points and board they leave at once) are followed, which keeps a tray to a few thousand leaves.
constexpr int kBeam = 8;

struct Candidate {
  Mask occupied;
  int slot;
  int square;
  int gained;
  double quick;
};

// Used once per move: fill `kinds`, call run() at depth 0, then read `first`. `best` starts below
// any value leaf() can compute, so the first leaf is taken.
struct Search {
  std::array<int, kSlots> kinds{};
  double best = -1e18;
  Move first;

  // Places one remaining piece, then calls itself for the rest. `left` has a bit for each slot
  // still to place. `firstMove` is the placement chosen at depth 0, handed down unchanged because
  // only that move is returned in the end.
  void run(Mask occupied, unsigned left, int points, const Move& firstMove, int depth) {
    bool placedAny = false;
    const bool last = std::popcount(left) == 1;
    for (int slot = 0; slot < kSlots; ++slot) {
      if (!(left & (1u << slot))) continue;
      const int kind = kinds[static_cast<std::size_t>(slot)];
      std::array<Candidate, model::kSquares> candidates;
      int count = 0;
      // Visits the head squares from the lowest up: countr_zero reads the lowest set bit and heads
      // & (heads - 1) clears it.
      for (Mask heads = playableHeads(kind, occupied); heads; heads &= heads - 1) {
        const int square = std::countr_zero(heads);
        const Dropped after = drop(occupied, pieceSquares(kind, square));
        const int gained = model::linePointsFor(after.lines);
        placedAny = true;
        // The last piece needs no shortlist: each of its placements is a finished tray and is
        // scored at once.
        if (last) {
          leaf(after.occupied, 0, points + gained, depth == 0 ? Move{slot, square, 0} : firstMove);
        } else {
          candidates[static_cast<std::size_t>(count++)] = {after.occupied, slot, square, gained,
                                                            2.0 * gained + boardValue(after.occupied)};
        }
      }
      if (last) continue;
      const int kept = std::min(count, kBeam);
      // Only the kept part is put in order: of 30 placements the best 8 are followed and the other
      // 22 dropped.
      std::partial_sort(candidates.begin(), candidates.begin() + kept, candidates.begin() + count,
                        [](const Candidate& a, const Candidate& b) { return a.quick > b.quick; });
      for (int i = 0; i < kept; ++i) {
        const Candidate& c = candidates[static_cast<std::size_t>(i)];
        run(c.occupied, left & ~(1u << slot), points + c.gained, depth == 0 ? Move{c.slot, c.square, 0} : firstMove,
            depth + 1);
      }
    }
    // The pieces left fit nowhere: a dead end, scored as such.
    if (!placedAny && depth > 0) leaf(occupied, left, points, firstMove);
  }

  void leaf(Mask occupied, unsigned left, int points, const Move& firstMove) {
    // Each piece that could not be placed costs 1000, so two left over cost 2000 and finishing the
    // tray normally outweighs points and board shape. On equal values the leaf found first stays.
    const double value = 2.0 * points + boardValue(occupied) - 1000.0 * std::popcount(left);
    if (value > best) {
      best = value;
      first = firstMove;
    }
  }
};

}  // namespace

const Agent* agentFromName(const std::string& name) {
  // Static, so the returned pointers stay valid after the call; null is left for an unknown name.
  static const Agent kRandom = Agent::Random, kGreedy = Agent::Greedy, kSearch = Agent::Search;
  if (name == "random") return &kRandom;
  if (name == "greedy") return &kGreedy;
  if (name == "search") return &kSearch;
  return nullptr;
}

Move randomMove(const LegalMoves& legal, std::mt19937& rng) {
  const int count = legal.count();
  // Also keeps the remainder below from dividing by zero.
  if (count == 0) return {};
  int pick = static_cast<int>(rng() % static_cast<uint32_t>(count));
  for (int turns = 0; turns <= kMaxTurns; ++turns) {
    for (int slot = 0; slot < kSlots; ++slot) {
      Mask mask = legal.heads[static_cast<std::size_t>(turns)][static_cast<std::size_t>(slot)];
      const int n = std::popcount(mask);
      // `pick` counts through the legal moves mask by mask. With masks of 5, 0 and 7 moves, pick 6
      // becomes 1, passes the empty mask, and takes the second lowest bit of the third.
      if (pick >= n) {
        pick -= n;
        continue;
      }
      for (; pick > 0; --pick) mask &= mask - 1;
      return {slot, std::countr_zero(mask), turns};
    }
  }
  return {};
}

Move greedyMove(const Simulator& simulator) {
  const LegalMoves& legal = simulator.legalMoves();
  const Mask occupied = simulator.state().board.occupied;
  // Fewer turns come before everything else: a placement without turning is returned even if a
  // turned one would clear more lines. Within one turn count the order is most lines, lowest top
  // row, smallest row sum, then first found.
  for (int turns = 0; turns <= kMaxTurns; ++turns) {
    Move best;
    bool found = false;
    int bestLines = -1, bestTop = 99, bestSum = 1 << 20;
    for (int slot = 0; slot < kSlots; ++slot) {
      // The mask for this turn count holds heads of the turned shape, so the squares must be
      // worked out from the turned kind too.
      const int kind = Simulator::turnedKind(simulator.state().tray[static_cast<std::size_t>(slot)].kind, turns);
      for (Mask heads = legal.heads[static_cast<std::size_t>(turns)][static_cast<std::size_t>(slot)]; heads;
           heads &= heads - 1) {
        const int square = std::countr_zero(heads);
        const Dropped after = drop(occupied, pieceSquares(kind, square));
        const int top = topRowLeft(after.occupied), sum = rowSum(kind, square);
        if (after.lines > bestLines || (after.lines == bestLines && (top < bestTop || (top == bestTop && sum < bestSum)))) {
          bestLines = after.lines, bestTop = top, bestSum = sum;
          best = {slot, square, turns};
          found = true;
        }
      }
    }
    if (found) return best;
  }
  return {};
}

// Higher is better. An empty board gets 64 - 32 for its border edges + 24 for the three shapes
// that fit = 56; a full one gets 0.
double boardValue(Mask occupied) {
  const Mask empty = ~occupied;
  // Edges between a filled and an empty square, the board's border counting as filled.
  const int horizontal = std::popcount((occupied ^ (occupied >> 1)) & kNotColH) + std::popcount(empty & kCol0) +
                         std::popcount(empty & (kCol0 << 7));
  // The last row is masked out of the comparison because the shift brings in zeros there; its
  // outer edge is counted with the border instead.
  const int vertical = std::popcount((occupied ^ (occupied >> 8)) & ~(kRow0 << 56)) + std::popcount(empty & kRow0) +
                       std::popcount(empty & (kRow0 << 56));
  // Empty squares with no empty neighbour: only a single square fills them.
  const Mask neighbours = ((empty << 1) & kNotColA) | ((empty >> 1) & kNotColH) | (empty << 8) | (empty >> 8);
  // A lone hole adds 1 as an empty square but loses 4 for its edges and 6 here, 9 in all.
  const int holes = std::popcount(empty & ~neighbours);
  double value = std::popcount(empty) - 1.0 * (horizontal + vertical) - 6.0 * holes;
  if (fittingHeads(kindMasks()[model::kBigSquareKind], occupied)) value += 12;
  if (fittingHeads(kindMasks()[13], occupied)) value += 6;  // the flat bar of five
  if (fittingHeads(kindMasks()[12], occupied)) value += 6;  // the upright one
  return value;
}

Move searchMove(const Simulator& simulator) {
  const LegalMoves& legal = simulator.legalMoves();
  bool anyUnturned = false;
  for (Mask mask : legal.heads[0]) anyUnturned |= mask != 0;
  // The search tries pieces only as they lie. If none fits that way it would find no leaf, so the
  // choice, which then needs a turn, goes to greedyMove.
  if (!anyUnturned) return greedyMove(simulator);
  Search search;
  unsigned left = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const model::Piece& piece = simulator.state().tray[static_cast<std::size_t>(slot)];
    search.kinds[static_cast<std::size_t>(slot)] = piece.kind;
    // Empty slots get no bit, so run() neither looks up their kind nor counts them as pieces left
    // over.
    if (piece.present()) left |= 1u << slot;
  }
  search.run(simulator.state().board.occupied, left, 0, {}, 0);
  return search.first;
}

// Only the random agent uses `rng`. Callers check gameOver() first, because with no legal move
// these functions return a default Move rather than an error.
Move agentMove(Agent agent, const Simulator& simulator, std::mt19937& rng) {
  switch (agent) {
    case Agent::Greedy: return greedyMove(simulator);
    case Agent::Search: return searchMove(simulator);
    default: return randomMove(simulator.legalMoves(), rng);
  }
}

}  // namespace sim
