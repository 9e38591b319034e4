// The journal's text form.
#include "game/journal/Journal.h"

#include <sstream>

#include "engine/core/DataPaths.h"
#include "engine/core/SafeFile.h"

#ifndef BLOCKGRID_GAME_VERSION
// Turns a recorded game into lines of text and back, and reads such text from disk. The writer
// emits five header lines in a fixed order (format, version, mode, score, start position), then
// one line per entry. The reader expects the same order and stops at the first line it can't
// accept, handing back a reason instead of a partial journal. A file goes through the same reader
// once its bytes are loaded.
#define BLOCKGRID_GAME_VERSION "0"
#endif

namespace {

constexpr const char* kMagic = "blockgrid-journal";

std::optional<GAMEMODE> modeNamed(const std::string& name) {
  // Matches against the names the writer uses. A mode missing from this list would be written but
  // refused on reading.
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    if (name == modeName(mode)) return mode;
  }
  return std::nullopt;
}

}  // namespace

std::string journalGameVersion() { return BLOCKGRID_GAME_VERSION; }

// The version must be a single word and the snapshot a single line, since the reader splits on
// them: a version "1.2 beta" would be read back as "1.2" and refused as another game's.
std::string journalToText(const Journal& journal) {
  std::ostringstream out;
  out << kMagic << " " << Journal::kFormat << "\n";
  out << "version " << journal.gameVersion << "\n";
  out << "mode " << modeName(journal.mode) << "\n";
  out << "score " << journal.score << "\n";
  out << "start " << snapshotToText(journal.start) << "\n";
  for (const Journal::Entry& entry : journal.entries) {
    // A star note is told by landed >= 0. Its intent is just a filler, so it isn't written.
    if (entry.landed >= 0) {
      out << "landed " << entry.landed << "\n";
    } else {
      out << model::intentToText(entry.intent) << "\n";
    }
  }
  return out.str();
}

std::optional<Journal> journalFromText(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Journal> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::istringstream in(text);
  std::string line, word;
  int format = 0;
  // The word is tested last, after both extractions have succeeded. Empty text fails at getline.
  if (!std::getline(in, line) || !(std::istringstream(line) >> word >> format) || word != kMagic)
    return fail("not a game journal");
  if (format != Journal::kFormat)
    return fail("a journal of format " + std::to_string(format) + "; this game reads format " +
                std::to_string(Journal::kFormat));
  Journal journal;
  std::string mode;
  if (!std::getline(in, line) || !(std::istringstream(line) >> word >> journal.gameVersion) || word != "version")
    return fail("the journal names no game version");
  if (journal.gameVersion != journalGameVersion())
    return fail("recorded by Blockgrid " + journal.gameVersion + "; this is Blockgrid " + journalGameVersion() +
                ", whose rules may differ");
  if (!std::getline(in, line) || !(std::istringstream(line) >> word >> mode) || word != "mode" || !modeNamed(mode))
    return fail("the journal names no mode the game has");
  journal.mode = *modeNamed(mode);
  if (!std::getline(in, line) || !(std::istringstream(line) >> word >> journal.score) || word != "score" ||
      journal.score < 0)
    return fail("the journal has no score");
  // Six characters, the length of "start ", are cut off below before the snapshot is parsed.
  if (!std::getline(in, line) || line.rfind("start ", 0) != 0) return fail("the journal has no start position");
  std::optional<GameSnapshot> start = snapshotFromText(line.substr(6));
  if (!start) return fail("the journal's start position is damaged");
  journal.start = *start;
  for (int number = 6; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    int landed = -1;
    // "landed 3" becomes a note with landed 3; a negative or unreadable count falls through to the
    // intent parser.
    if (std::istringstream(line) >> word >> landed && word == "landed" && landed >= 0) {
      journal.entries.push_back({model::Pause{}, landed});
      continue;
    }
    std::optional<model::Intent> intent = model::intentFromText(line);
    if (!intent) return fail("line " + std::to_string(number) + " is not a move: " + line.substr(0, 40));
    journal.entries.push_back({*intent, -1});
  }
  return journal;
}

std::optional<Journal> readJournalFile(const std::string& path, std::string* error) {
  // 4 x 2^20 = 4,194,304 bytes.
  constexpr size_t kLargestJournal = 4u << 20;  // far beyond any game's
  const eng::FileRead read = eng::readRegularFile(path, kLargestJournal);
  if (!read.ok()) {
    if (error) *error = read.status == eng::FileRead::Status::missing ? "no such file" : read.problem;
    return std::nullopt;
  }
  return journalFromText(read.bytes, error);
}

std::string bestJournalPath(GAMEMODE mode) {
  return (eng::dataDirectory() / "replays" / (std::string("best-") + modeName(mode) + ".journal")).string();
}
