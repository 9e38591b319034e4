// Taking and restoring a whole game, and its text form (JSON).
#include "game/practice/GameSnapshot.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"

namespace {

// Copies a running game into a GameSnapshot, puts one back, and converts one to JSON text and
// back. takeSnapshot gathers from the screen, its tray, its model and the shared random engine,
// whose state is held as text. restoreSnapshot checks the fit before it writes to the tray and
// screen. Reading text fills a fresh snapshot that is handed out only if its required fields pass,
// so a bad save gives nothing rather than a half-filled game.
std::string engineText() {
  std::ostringstream out;
  out << eng::randomEngine();
  return out.str();
}

bool setEngineFromText(const std::string& text) {
  std::istringstream in(text);
  // Read into a local engine first, so unreadable text leaves the shared one untouched.
  std::mt19937 engine;
  in >> engine;
  if (in.fail()) return false;
  eng::randomEngine() = engine;
  return true;
}

// Every entry must be of the list's own type, so a wrong save is refused instead of throwing.
template <class T>
bool readList(const nlohmann::json& from, const char* key, std::vector<T>& out) {
  if (!from.contains(key) || !from[key].is_array()) return false;
  // A failure further on leaves the list partly filled, so the caller must discard it when false
  // comes back.
  out.clear();
  for (const auto& entry : from[key]) {
    // JSON keeps booleans and numbers apart: 1 is refused in a bool list and true in an integer
    // list.
    if constexpr (std::is_same_v<T, bool>) {
      if (!entry.is_boolean()) return false;
    } else {
      if (!entry.is_number_integer()) return false;
    }
    out.push_back(entry.get<T>());
  }
  return true;
}

// A value of the wrong type counts as missing: 3.5 or "3" gives the fallback.
int intOr(const nlohmann::json& from, const char* key, int fallback) {
  return from.contains(key) && from[key].is_number_integer() ? from[key].get<int>() : fallback;
}

}  // namespace

std::optional<GameSnapshot> takeSnapshot(const GameLayer& screen) {
  const std::optional<model::BoardPosition> position = screen.capturePosition();
  TouchBoard* tray = screen.getTouchBoard();
  if (!position || !tray) return std::nullopt;
  GameSnapshot snapshot;
  snapshot.position = *position;
  snapshot.lastSetKinds = tray->getLastSetKinds();
  snapshot.starCount = screen.getModel()->stars;  // those still flying to the gauge included
  snapshot.continueWithBomb = screen.getIsContinueWithBomb();
  snapshot.rewardCounter = screen.getRewardCounter();
  snapshot.randomState = engineText();
  return snapshot;
}

bool restoreSnapshot(GameLayer& screen, const GameSnapshot& snapshot) {
  TouchBoard* tray = screen.getTouchBoard();
  if (!screen.getModel() || !tray || tray->getNextCellsVec().size() != snapshot.position.kinds.size()) {
    eng::log("practice: the snapshot does not fit this game screen; nothing restored");
    return false;
  }
  // This is both the last check and the first change, so it has to follow the size test: a
  // snapshot that does not fit must not disturb the engine.
  if (!setEngineFromText(snapshot.randomState)) {
    eng::log("practice: the snapshot's random state is unreadable; nothing restored");
    return false;
  }
  tray->setStarCount(snapshot.starCount);
  tray->cancelRotate();  // a power switched on after that position was not there then
  tray->setLastSetKinds(snapshot.lastSetKinds);
  screen.setRewardCounter(snapshot.rewardCounter);
  screen.setIsContinueWithBomb(false);
  tray->hideVideoBtn();
  if (!screen.resumePosition(snapshot.position)) return false;
  // Waits until the position is back, so the continue starts from the restored game and not from
  // the one being replaced.
  if (snapshot.continueWithBomb) screen.continueWithBomb();
  return true;
}

std::string snapshotToText(const GameSnapshot& s) {
  const model::BoardPosition& p = s.position;
  // snapshotFromText looks these keys up by name, so a renamed key must change there too or older
  // saves stop loading.
  nlohmann::json json = {{"colours", p.colours},  {"marks", p.marks},         {"score", p.score},
                         {"moves", p.moveSteps},  {"kinds", p.kinds},         {"fileNums", p.fileNums},
                         {"markBits", p.markBits}, {"lastSet", s.lastSetKinds}, {"stars", s.starCount},
                         {"videoPieces", s.continueWithBomb}, {"refillsOwed", s.rewardCounter},
                         {"random", s.randomState}};
  return json.dump();
}

std::optional<GameSnapshot> snapshotFromText(const std::string& text) {
  // With exceptions turned off, bad text gives a discarded value, which is not an object and so
  // fails the first test below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  GameSnapshot s;
  model::BoardPosition& p = s.position;
  std::vector<int> colours, marks;
  // The object test leads because the lookups after it rely on it. The fallback of -1 makes a
  // missing score or move count fail just as a negative one does.
  const bool ok = json.is_object() && readList(json, "colours", colours) && readList(json, "marks", marks) &&
                  colours.size() == p.colours.size() && marks.size() == p.marks.size() &&
                  readList(json, "kinds", p.kinds) && readList(json, "fileNums", p.fileNums) &&
                  readList(json, "markBits", p.markBits) && readList(json, "lastSet", s.lastSetKinds) &&
                  p.kinds.size() == p.fileNums.size() && p.kinds.size() == p.markBits.size() &&
                  intOr(json, "score", -1) >= 0 && intOr(json, "moves", -1) >= 0 && json.contains("random") &&
                  json["random"].is_string();
  if (!ok) return std::nullopt;
  // std::copy does not grow its target, so the equal sizes checked above are what keep this within
  // bounds.
  std::copy(colours.begin(), colours.end(), p.colours.begin());
  std::copy(marks.begin(), marks.end(), p.marks.begin());
  p.score = intOr(json, "score", 0);
  p.moveSteps = intOr(json, "moves", 0);
  // Stars, videoPieces and refillsOwed are optional: a save without them still loads, with 0,
  // false and 0.
  s.starCount = intOr(json, "stars", 0);
  s.continueWithBomb = json.contains("videoPieces") && json["videoPieces"].is_boolean() && json["videoPieces"].get<bool>();
  s.rewardCounter = intOr(json, "refillsOwed", 0);
  s.randomState = json["random"].get<std::string>();
  return s;
}
