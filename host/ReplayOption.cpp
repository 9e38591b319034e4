// Reading the journal named by --replay.
#include "host/ReplayOption.h"

#include "game/journal/ReplayPlayer.h"

namespace host {

std::string queueReplay(const std::string& path) {
  std::string problem;
  std::optional<Journal> journal = readJournalFile(path, &problem);
  if (!journal) return problem;
  ReplayPlayer::queue(std::move(*journal));
  return "";
}

}  // namespace host
