// Reading the journal named by --replay.
#include "host/ReplayOption.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/journal/ReplayPlayer.h"

namespace host {

namespace {

constexpr std::uintmax_t kLargestJournal = 4u << 20;

}  // namespace

std::string queueReplay(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return error.message();
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  if (std::filesystem::file_size(path, error) > kLargestJournal || error) return "too large to be a game journal";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::strerror(errno);
  std::ostringstream text;
  text << in.rdbuf();
  std::string problem;
  std::optional<Journal> journal = journalFromText(text.str(), &problem);
  if (!journal) return problem;
  ReplayPlayer::queue(std::move(*journal));
  return "";
}

}  // namespace host
