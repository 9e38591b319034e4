// The automation interface: one JSON command per line in, exactly one JSON reply per line out, over the real
// game on a virtual clock that moves only when told (1/60 s a step). Bad input is answered with an error
// reply and the session goes on. Main thread only.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace host::automation {

struct SessionHooks {
  std::function<void()> beforeStep;  // window events, reports from host threads
  std::function<void()> afterStep;   // drawing, when every frame is drawn
  std::function<bool(const std::string& file)> screenshot;  // draws the screen now and writes a PNG
  std::function<bool(bool watched)> endVideo;  // ends the rewarded video on screen; false when none shows
  std::function<void()> close;       // the close sequence: a game in progress is saved
  // Before each reply: waits until the saves the command caused are on disk, so whatever a client has an
  // answer for survives a crash.
  std::function<void()> beforeReply;
};

class Session {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit Session(SessionHooks hooks);

  // Answers every line until a quit or the end of input, then runs the close sequence; returns the exit code.
  // A game that ends itself (its exit dialog) ends the session after that command's reply.
  int run(std::istream& in, std::ostream& out);
  // One command line to its reply (no newline); sets finished() after a quit.
  std::string answer(const std::string& line);
  bool finished() const { return finished_; }

 private:
  nlohmann::json dispatch(const nlohmann::json& command);
  nlohmann::json advance(const nlohmann::json& command);
  nlohmann::json until(const nlohmann::json& command);
  nlohmann::json tap(const nlohmann::json& command);
  nlohmann::json touch(const nlohmann::json& command);
  nlohmann::json place(const nlohmann::json& command);
  nlohmann::json rotate(const nlohmann::json& command);
  nlohmann::json key(const nlohmann::json& command);
  nlohmann::json video(const nlohmann::json& command);
  nlohmann::json screenshot(const nlohmann::json& command);
  nlohmann::json undoMove();
  nlohmann::json hint(const nlohmann::json& command);
  nlohmann::json reseed(const nlohmann::json& command);
  void step(int frames = 1);

  SessionHooks hooks_;
  bool finished_ = false;
};

}  // namespace host::automation
