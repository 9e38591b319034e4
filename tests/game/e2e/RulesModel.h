// An independent model of the board's rules for whole-game tests: piece shapes read from their pictures,
// legal placements, full lines removed in their wave order, bomb blasts with their chains, the points of a
// move, cleared stars, and the fit tests that decide when a game is over. It shares no code with the game.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rules_model {

constexpr int kSide = 8;
constexpr int kKinds = 48;

struct Offset {
  int row = 0;  // rows grow upward
  int col = 0;
  bool operator==(const Offset&) const = default;
  bool operator<(const Offset& o) const { return row != o.row ? row < o.row : col < o.col; }
};

struct Shape {
  std::vector<Offset> squares;  // from the head square, which is (0, 0) on the top row
  int width = 0;
  int height = 0;
  int rotatesTo = 0;  // the kind after one quarter turn; the kind itself when it does not turn
  bool turns = false;
};

// Each kind drawn top row first, rows split by '/': H the head, X another square, '.' a gap. The number is
// the kind a quarter turn gives, -1 when the kind does not turn.
struct Picture {
  const char* rows;
  int rotatesTo;
};

inline constexpr Picture kPictures[kKinds] = {
    {"H", -1},           {"H/X", 2},          {"HX", 1},           {"H./XX", 4},        {"XH/X.", 5},
    {"HX/.X", 6},        {".H/XX", 3},        {"H/X/X", 8},        {"HXX", 7},          {"HX/XX", -1},
    {"H/X/X/X", 11},     {"HXXX", 10},        {"H/X/X/X/X", 13},   {"HXXXX", 12},       {"HXX/..X/..X", 15},
    {"..H/..X/XXX", 16}, {"H../X../XXX", 17}, {"XXH/X../X..", 14}, {"HXX/XXX/XXX", -1}, {"HX/.X/.X", 24},
    {".H/.X/XX", 25},    {"H./X./XX", 26},    {"XH/X./X.", 23},    {"HXX/..X", 20},     {"..H/XXX", 21},
    {"H../XXX", 22},     {"XXH/X..", 19},     {"HXX/.X.", 30},     {".H./XXX", 29},     {"H./XX/X.", 27},
    {".H/XX/.X", 28},    {"H./XX/.X", 33},    {".H/XX/X.", 34},    {".XH/XX.", 31},     {"HX./.XX", 32},
    {".H./.X./XXX", -1}, {"HXX/.X./.X.", -1}, {"H../XXX/X..", -1}, {"..H/XXX/..X", -1}, {"XH/X./XX", -1},
    {"HX/.X/XX", -1},    {"H.X/XXX", -1},     {"HXX/X.X", -1},     {"H../XX./.XX", -1}, {"..H/.XX/XX.", -1},
    {"H./.X", -1},       {".H/X.", -1},       {".H./XXX/.X.", -1},
};

inline Shape shapeFromPicture(int kind) {
  const Picture& picture = kPictures[kind];
  std::vector<std::string> rows(1);
  for (const char* p = picture.rows; *p; ++p) {
    if (*p == '/') {
      rows.emplace_back();
    } else {
      rows.back() += *p;
    }
  }
  Offset head;
  for (size_t r = 0; r < rows.size(); ++r) {
    const size_t at = rows[r].find('H');
    if (at != std::string::npos) head = {static_cast<int>(r), static_cast<int>(at)};
  }
  Shape shape;
  shape.height = static_cast<int>(rows.size());
  shape.width = static_cast<int>(rows.front().size());
  shape.rotatesTo = picture.rotatesTo < 0 ? kind : picture.rotatesTo;
  shape.turns = picture.rotatesTo >= 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '.') continue;
      shape.squares.push_back({head.row - static_cast<int>(r), static_cast<int>(c) - head.col});
    }
  }
  return shape;
}

inline const Shape& shapeOf(int kind) {
  static const std::array<Shape, kKinds> shapes = [] {
    std::array<Shape, kKinds> all;
    for (int k = 0; k < kKinds; ++k) all[static_cast<size_t>(k)] = shapeFromPicture(k);
    return all;
  }();
  return shapes.at(static_cast<size_t>(kind));
}

// An offset turned about the head square as the rotation-aware fit test turns it.
inline Offset turned(const Offset& o, int angle) {
  switch (angle) {
    case 90: return {o.col, -o.row};
    case 180: return {-o.row, -o.col};
    case 270: return {-o.col, o.row};
    default: return o;
  }
}

struct Square {
  bool occupied = false;
  int colour = 0;
  bool star = false;
  bool bomb = false;
};

// A piece dropped with its head on (headRow, headCol); the marker, when it has one, sits on `marker`.
struct Drop {
  int kind = 0;
  int headRow = 0;
  int headCol = 0;
  int colour = 0;
  bool hasMarker = false;
  Offset marker;
  bool star = false;
  bool bomb = false;
};

// What one move did.
struct Outcome {
  int lines = 0;          // full rows plus full columns
  int blasted = 0;        // squares destroyed by blasts, one point each
  int starsCleared = 0;   // starred squares removed, by a line or a blast
  int bombsExploded = 0;
  int chainedBlasts = 0;  // bombs set off by another bomb's blast
  int points = 0;         // squares of the piece, line points and blast points together
};

class Board {
 public:
  const Square& at(int row, int col) const { return squares_[row][col]; }
  static bool onBoard(int row, int col) { return row >= 0 && row < kSide && col >= 0 && col < kSide; }
  bool isFree(int row, int col) const { return onBoard(row, col) && !squares_[row][col].occupied; }
  // A square of a prepared board.
  void put(int row, int col, int colour) { squares_[row][col] = Square{true, colour, false, false}; }

  int occupiedCount() const {
    int count = 0;
    for (const auto& row : squares_) {
      for (const Square& s : row) count += s.occupied;
    }
    return count;
  }

  // Every square of the shape, turned by `angle`, lies on an empty square.
  bool canPlace(const Shape& shape, int headRow, int headCol, int angle = 0) const {
    return std::all_of(shape.squares.begin(), shape.squares.end(), [&](const Offset& o) {
      const Offset t = turned(o, angle);
      return isFree(headRow + t.row, headCol + t.col);
    });
  }

  int longestRowRun() const { return longestRun(true); }
  int longestColRun() const { return longestRun(false); }

  // The game-over test for an unturned piece: a piece larger than every empty run does not count, even
  // where its shape would fit; otherwise heads are tried from the top row down to the lowest row a head of
  // that height can take.
  bool fits(const Shape& shape) const {
    if (shape.width > longestRowRun() || shape.height > longestColRun()) return false;
    return scan(shape, {0});
  }

  // The same with the four quarter turns about the head, for a kind the power can turn; only a piece too
  // large both ways is ruled out at once, and heads are still limited by the unturned height.
  bool fitsTurned(const Shape& shape) const {
    if (shape.width > longestRowRun() && shape.height > longestColRun()) return false;
    if (!shape.turns) return scan(shape, {0});
    return scan(shape, {0, 90, 180, 270});
  }

  // The squares already on the board that lie in lines the drop would complete: those the preview recolours.
  std::vector<Offset> squaresInLinesCompletedBy(const Drop& drop) const {
    Board after = *this;
    after.putPiece(drop);
    std::vector<Offset> squares;
    for (int row = 0; row < kSide; ++row) {
      for (int col = 0; col < kSide; ++col) {
        if (!squares_[row][col].occupied) continue;
        if ((after.rowFull(row) && touchesRow(drop, row)) || (after.colFull(col) && touchesCol(drop, col))) {
          squares.push_back({row, col});
        }
      }
    }
    return squares;
  }

  int linesCompletedBy(const Drop& drop) const {
    Board after = *this;
    after.putPiece(drop);
    int lines = 0;
    for (int i = 0; i < kSide; ++i) {
      lines += (after.rowFull(i) && touchesRow(drop, i)) + (after.colFull(i) && touchesCol(drop, i));
    }
    return lines;
  }

  // Places the piece, removes every full row (lowest first) and then every full column, each from the
  // piece's span outward; a removed bomb blasts its 3 x 3 area at once, and bombs it catches blast in turn.
  Outcome play(const Drop& drop) {
    Outcome out;
    putPiece(drop);
    const Shape& shape = shapeOf(drop.kind);
    std::vector<int> fullRows, fullCols;
    for (int i = 0; i < kSide; ++i) {
      if (rowFull(i) && touchesRow(drop, i)) fullRows.push_back(i);
      if (colFull(i) && touchesCol(drop, i)) fullCols.push_back(i);
    }
    out.lines = static_cast<int>(fullRows.size() + fullCols.size());
    for (int row : fullRows) {
      const auto [first, last] = spanOf(drop, true, row);
      walkLine(true, row, first, last, out);
    }
    for (int col : fullCols) {
      const auto [first, last] = spanOf(drop, false, col);
      walkLine(false, col, first, last, out);
    }
    out.points = static_cast<int>(shape.squares.size()) + out.blasted;
    if (out.lines > 0) out.points += 5 * out.lines * (out.lines + 1);
    return out;
  }

 private:
  int longestRun(bool alongRows) const {
    int longest = 0;
    for (int line = 0; line < kSide; ++line) {
      int run = 0;
      for (int i = 0; i < kSide; ++i) {
        const bool taken = alongRows ? squares_[line][i].occupied : squares_[i][line].occupied;
        run = taken ? 0 : run + 1;
        longest = std::max(longest, run);
      }
    }
    return longest;
  }

  bool scan(const Shape& shape, std::initializer_list<int> angles) const {
    if (shape.height - 1 > kSide - 1) return false;
    for (int row = kSide - 1; row >= std::max(0, shape.height - 1); --row) {
      for (int col = 0; col < kSide; ++col) {
        if (!isFree(row, col)) continue;
        for (int angle : angles) {
          if (canPlace(shape, row, col, angle)) return true;
        }
      }
    }
    return false;
  }

  void putPiece(const Drop& drop) {
    for (const Offset& o : shapeOf(drop.kind).squares) {
      Square& s = squares_[drop.headRow + o.row][drop.headCol + o.col];
      s = Square{true, drop.colour, false, false};
      if (drop.hasMarker && o == drop.marker) {
        s.star = drop.star;
        s.bomb = drop.bomb;
      }
    }
  }

  bool rowFull(int row) const {
    return std::all_of(squares_[row].begin(), squares_[row].end(), [](const Square& s) { return s.occupied; });
  }
  bool colFull(int col) const {
    for (int row = 0; row < kSide; ++row) {
      if (!squares_[row][col].occupied) return false;
    }
    return true;
  }
  static bool touchesRow(const Drop& drop, int row) {
    const auto& squares = shapeOf(drop.kind).squares;
    return std::any_of(squares.begin(), squares.end(), [&](const Offset& o) { return drop.headRow + o.row == row; });
  }
  static bool touchesCol(const Drop& drop, int col) {
    const auto& squares = shapeOf(drop.kind).squares;
    return std::any_of(squares.begin(), squares.end(), [&](const Offset& o) { return drop.headCol + o.col == col; });
  }

  // The smallest and largest position along the line that the piece covers.
  static std::pair<int, int> spanOf(const Drop& drop, bool isRow, int line) {
    int first = kSide, last = -1;
    for (const Offset& o : shapeOf(drop.kind).squares) {
      const int row = drop.headRow + o.row, col = drop.headCol + o.col;
      if ((isRow ? row : col) != line) continue;
      first = std::min(first, isRow ? col : row);
      last = std::max(last, isRow ? col : row);
    }
    return {first, last};
  }

  // The removal order matters for the points: a square a blast takes before the wave reaches it scores.
  void walkLine(bool isRow, int line, int first, int last, Outcome& out) {
    auto visit = [&](int i) {
      const int row = isRow ? line : i, col = isRow ? i : line;
      if (squares_[row][col].occupied) remove(row, col, out);
    };
    for (int i = first - 1; i >= 0; --i) visit(i);
    for (int i = first; i <= last; ++i) visit(i);
    for (int i = last + 1; i < kSide; ++i) visit(i);
  }

  void remove(int row, int col, Outcome& out, bool byBlast = false) {
    const Square gone = squares_[row][col];
    squares_[row][col] = Square{};
    if (gone.star) ++out.starsCleared;
    if (gone.bomb) blast(row, col, out, byBlast);
  }

  void blast(int row, int col, Outcome& out, bool chained) {
    ++out.bombsExploded;
    out.chainedBlasts += chained;
    int destroyed = 0;
    for (int r = std::max(0, row - 1); r <= std::min(kSide - 1, row + 1); ++r) {
      for (int c = std::max(0, col - 1); c <= std::min(kSide - 1, col + 1); ++c) {
        if (!squares_[r][c].occupied) continue;
        remove(r, c, out, true);
        ++destroyed;
      }
    }
    out.blasted += destroyed;
  }

  std::array<std::array<Square, kSide>, kSide> squares_{};
};

}  // namespace rules_model
