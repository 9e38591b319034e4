// The state's small operations and its text form.
#include "game/model/GameState.h"

#include <algorithm>
#include <sstream>

#include "game/model/Pieces.h"

namespace model {

// Keeps the star counts and rotation power in step and turns a whole game state into text and
// back. Earned stars count at once but stay in flight until landStars() takes them off; only
// landed ones let switchTurningOn() set the power, which turnPiece() then needs. toText() writes
// labelled fields in a fixed order and fromText() reads them in that same order, checking as it
// goes, so a change to one needs the matching change in the other.
void earnStars(GameState& state, int count) {
  if (count == 0) return;
  // The total stops at the cap: 52 stars and 5 more give 54.
  state.stars = std::min(state.stars + count, kMaxStars);
  // Capping the flight at the total keeps landedStars() from going below 0 here.
  state.starsInFlight = std::min(state.starsInFlight + count, state.stars);
}

// The total is left alone, and a count above what is in flight just empties it: landing 10 with 4
// in flight leaves 0.
void landStars(GameState& state, int count) { state.starsInFlight = std::max(0, state.starsInFlight - count); }

bool switchTurningOn(GameState& state) {
  // With 8 stars and 3 still in flight only 5 have landed, one short of kStarsPerTurn, so this
  // refuses. No stars are taken here; play() takes them with the next drop.
  if (!state.canTurn()) return false;
  state.rotationActive = true;
  return true;
}

bool turnPiece(GameState& state, int slot) {
  // The slot range is checked before the tray is indexed below.
  if (state.mode != Mode::Survival || !state.rotationActive || slot < 0 || slot >= kTraySlots) return false;
  Piece& piece = state.tray[slot];
  if (!piece.present()) return false;
  // A kind without a successor stays as it is, and the call still returns true.
  piece.kind = turnedKind(piece.kind);
  return true;
}

// These words are stored in the text form, so modeFromName() has to know the same ones.
const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::Survival: return "survival";
    case Mode::Bomb: return "bomb";
    default: return "classic";
  }
}

std::optional<Mode> modeFromName(const std::string& name) {
  if (name == "classic") return Mode::Classic;
  if (name == "survival") return Mode::Survival;
  if (name == "bomb") return Mode::Bomb;
  return std::nullopt;
}

namespace {

// fromText() compares the whole first line with this, so a new number makes it refuse texts in the
// earlier layout.
constexpr const char* kFormat = "blockgrid-state 1";

// A square as text: "." empty, else its colour followed by "*" for a star or "!" for a bomb.
std::string squareText(const Board& board, int row, int col) {
  if (!board.isOccupied(row, col)) return ".";
  std::string text = std::to_string(board.colourAt(row, col));
  if (board.markAt(row, col) == Mark::Star) text += '*';
  if (board.markAt(row, col) == Mark::Bomb) text += '!';
  return text;
}

// An empty square writes nothing, so the board passed in has to start empty. "3*" gives colour 3
// with a star; "*" alone has no colour and is refused.
bool squareFromText(const std::string& token, Board& board, int row, int col) {
  if (token == ".") return true;
  std::string digits = token;
  Mark mark = Mark::None;
  if (!digits.empty() && (digits.back() == '*' || digits.back() == '!')) {
    mark = digits.back() == '*' ? Mark::Star : Mark::Bomb;
    digits.pop_back();
  }
  // At most two digits reach std::stoi, so it cannot throw on a bad or oversized number.
  if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
  board.put(row, col, std::stoi(digits), mark);
  return true;
}

// No mark is written as "-" rather than left out, because the reader expects a word in that place.
char markChar(Mark mark) { return mark == Mark::Star ? '*' : mark == Mark::Bomb ? '!' : '-'; }

}  // namespace

std::string toText(const GameState& s) {
  std::ostringstream out;
  out << kFormat << "\n";
  out << "mode " << modeName(s.mode) << "\n";
  out << "score " << s.score << "\nmoves " << s.moveSteps << "\n";
  out << "stars " << s.stars << " " << s.starsInFlight << " " << (s.rotationActive ? 1 : 0) << "\n";
  out << "continue " << (s.videoUsed ? 1 : 0) << " " << (s.videoPieces ? 1 : 0) << " " << s.refillsOwed << "\n";
  out << "lastset";
  for (int kind : s.lastSetKinds) out << " " << kind;
  out << "\n";
  for (const Piece& piece : s.tray) {
    out << "piece " << piece.kind << " " << piece.colour << " " << markChar(piece.mark) << " " << (piece.video ? 1 : 0)
        << "\n";
  }
  // Top row first, as the board is seen.
  for (int row = kSide - 1; row >= 0; --row) {
    out << "row";
    for (int col = 0; col < kSide; ++col) out << " " << squareText(s.board, row, col);
    out << "\n";
  }
  return out.str();
}

// The state is built in a local and returned only once every field has passed, so a failure never
// hands out half a state.
std::optional<GameState> fromText(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<GameState> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kFormat) return fail("not a game state of this version");
  GameState s;
  std::string word, modeWord;
  int rotation = 0, used = 0, pieces = 0;
  if (!(in >> word >> modeWord) || word != "mode") return fail("no mode");
  const std::optional<Mode> mode = modeFromName(modeWord);
  if (!mode) return fail("unknown mode " + modeWord);
  s.mode = *mode;
  if (!(in >> word >> s.score) || word != "score" || s.score < 0) return fail("no score");
  if (!(in >> word >> s.moveSteps) || word != "moves") return fail("no move count");
  // The order is total, in flight, power: "stars 10 4 1" means 6 landed stars with the power on.
  // More in flight than earned is refused, as landedStars() would be negative.
  if (!(in >> word >> s.stars >> s.starsInFlight >> rotation) || word != "stars" || s.stars < 0 ||
      s.stars > kMaxStars || s.starsInFlight < 0 || s.starsInFlight > s.stars)
    return fail("bad stars");
  s.rotationActive = rotation != 0;
  if (!(in >> word >> used >> pieces >> s.refillsOwed) || word != "continue" || s.refillsOwed < 0)
    return fail("bad continue state");
  s.videoUsed = used != 0;
  s.videoPieces = pieces != 0;
  if (!(in >> word) || word != "lastset") return fail("no last set");
  for (int& kind : s.lastSetKinds) {
    // -1 is accepted because it is the starting value of lastSetKinds.
    if (!(in >> kind) || kind < -1 || kind >= kPieceKindCount) return fail("bad last set");
  }
  for (Piece& piece : s.tray) {
    std::string mark;
    int video = 0;
    if (!(in >> word >> piece.kind >> piece.colour >> mark >> video) || word != "piece" || piece.kind < -1 ||
        piece.kind >= kPieceKindCount || mark.size() != 1)
      return fail("bad tray piece");
    piece.mark = mark == "*" ? Mark::Star : mark == "!" ? Mark::Bomb : Mark::None;
    piece.video = video != 0;
  }
  // Rows are read from the top down as toText() writes them; the other order would turn the board
  // upside down.
  for (int row = kSide - 1; row >= 0; --row) {
    if (!(in >> word) || word != "row") return fail("missing board row");
    for (int col = 0; col < kSide; ++col) {
      std::string token;
      if (!(in >> token) || !squareFromText(token, s.board, row, col)) return fail("bad board square");
    }
  }
  return s;
}

}  // namespace model
