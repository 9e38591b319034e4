// The command loop and the commands that are not about the tray.
#include "host/automation/Session.h"

#include <cmath>
#include <istream>
#include <map>
#include <ostream>

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "host/automation/Arguments.h"
#include "host/automation/GameState.h"
#include "host/automation/PracticeCommands.h"
#include "host/automation/TrayCommands.h"

namespace host::automation {

using nlohmann::json;

namespace {

// Runs one command at a time to its end on the calling thread and writes the reply before reading
// the next line. A line is parsed, dispatched by name to a handler that checks its arguments
// first, and then acted on through the director, its event dispatcher or the tray and practice
// helpers. Frames run only through step(), which wraps each one in the host's hooks, so a handler
// that does not step leaves later frames to the next commands. finished_ is the one state the
// session itself carries from command to command.
constexpr double kLongestWait = 3600;  // seconds of game time one command may run
constexpr int kPointerId = 0;          // `touch` is the mouse

// Several names may share a code, as escape and backspace do. The map is sorted, so the list in
// the unknown-key reply comes out in a stable order.
const std::map<std::string, eng::KeyCode>& keyNames() {
  static const std::map<std::string, eng::KeyCode> names = {
      {"escape", eng::KeyCode::BACK},   {"backspace", eng::KeyCode::BACK},  {"left", eng::KeyCode::LEFT},
      {"right", eng::KeyCode::RIGHT},   {"up", eng::KeyCode::UP},           {"down", eng::KeyCode::DOWN},
      {"enter", eng::KeyCode::ENTER},   {"space", eng::KeyCode::SPACE},     {"tab", eng::KeyCode::TAB},
      {"shift+tab", eng::KeyCode::BACKTAB}, {"1", eng::KeyCode::DIGIT1},    {"2", eng::KeyCode::DIGIT2},
      {"3", eng::KeyCode::DIGIT3},      {"r", eng::KeyCode::ROTATE},        {"p", eng::KeyCode::PAUSE},
      {"f1", eng::KeyCode::HELP},       {"?", eng::KeyCode::HELP},          {"ctrl+n", eng::KeyCode::NEW_GAME},
      {"ctrl+z", eng::KeyCode::UNDO}};
  return names;
}

bool contains(const json& list, const std::string& name) {
  for (const json& entry : list) {
    if (entry == name) return true;
  }
  return false;
}

// Whether the `until` condition holds now; empty optional for a condition that cannot be read.
std::optional<bool> holds(const std::string& what) {
  if (what == "idle") return !isBusy();
  if (what == "gameover") return isGameOver();
  // Both lists must be empty: an overlay can block the screen while no dialog is open.
  if (what == "nodialog") return openDialogs().empty() && eng::findControls().overlayModals.empty();
  const size_t colon = what.find(':');
  // An empty name is refused, so "scene:" cannot be used to wait for the gap between screens. The
  // split is at the first colon; later ones belong to the name.
  if (colon == std::string::npos || colon + 1 == what.size()) return std::nullopt;
  const std::string kind = what.substr(0, colon), name = what.substr(colon + 1);
  // While a switch is pending the old scene still has its name, so the name alone would report a
  // screen that is about to go.
  if (kind == "scene") return sceneName() == name && !eng::Director::shared().hasPendingScene();
  if (kind == "dialog") return contains(openDialogs(), name);
  if (kind == "overlay") return contains(openOverlays(), name);
  return std::nullopt;
}

}  // namespace

Session::Session(SessionHooks hooks) : hooks_(std::move(hooks)) {}

int Session::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!finished_ && std::getline(in, line)) {
    // Blank lines get no reply. The \r covers input with CRLF line ends, where getline leaves it
    // on the line.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Without the flush a client that waits for each reply before sending more would wait on text
    // still in the buffer.
    out << answer(line) << '\n' << std::flush;
    // The game has ended itself (its exit dialog, the window closed): so does the session, after the reply.
    if (eng::Director::shared().isEndRequested()) return 0;
  }
  // A quit has already run the close hook in dispatch(), so finished_ keeps it from running twice.
  if (!finished_ && hooks_.close) hooks_.close();  // end of input: as if the window were closed
  return 0;
}

std::string Session::answer(const std::string& line) {
  // With exceptions off, bad text yields a discarded value instead of a throw, and the session can
  // answer it.
  json command = json::parse(line, nullptr, /*allow_exceptions=*/false);
  json reply;
  if (command.is_discarded()) {
    // The quoted part is cut at 80 bytes, possibly inside a UTF-8 character; the replacing dump in
    // answer() copes with that.
    reply = fail("not a JSON object: " + line.substr(0, 80));
  } else if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
    reply = fail("each line must be a JSON object with a \"cmd\" text");
  } else {
    reply = dispatch(command);
  }
  // Runs for error replies as well, and after the handler, so it covers whatever the command set
  // going.
  if (hooks_.beforeReply) hooks_.beforeReply();
  // Indent -1 keeps the reply on one line, and newlines inside strings are escaped. Invalid UTF-8
  // echoed from the input is replaced; the default handler would throw.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Session::dispatch(const json& command) {
  // Relies on answer() having checked that "cmd" is there and is text: [] on a const object must
  // not be given a missing key.
  const std::string name = command["cmd"].get<std::string>();
  if (name == "state") {
    json state = describeState();
    state["ok"] = true;
    return state;
  }
  if (name == "advance") return advance(command);
  if (name == "until") return until(command);
  if (name == "tap") return tap(command);
  if (name == "touch") return touch(command);
  if (name == "place") return place(command);
  if (name == "rotate") return rotate(command);
  if (name == "key") return key(command);
  if (name == "video") return video(command);
  if (name == "screenshot") return screenshot(command);
  if (name == "undo") return undoMove();
  if (name == "hint") return hint(command);
  if (name == "seed") return reseed(command);
  if (name == "quit") {
    if (hooks_.close) hooks_.close();
    finished_ = true;
    return {{"ok", true}};
  }
  return fail("unknown command '" + name +
              "' (commands: state, advance, until, tap, touch, place, rotate, key, video, screenshot, undo, hint, seed, quit)");
}

// Bots and the simulator's comparison deal each game from a known seed without restarting the process.
json Session::reseed(const json& command) {
  Arguments args(command);
  std::optional<double> value = args.number("value", 0, 4294967295.0);
  if (!args.ok()) return args.failure();
  // The range check accepts fractions, so 7.5 gets this far and is refused here. So is 7.0, which
  // JSON parses as a float. A double holds every 32-bit whole number exactly, so the cast below
  // loses nothing.
  if (!command["value"].is_number_integer()) return fail("'value' must be a whole number from 0 to 4294967295");
  eng::seedRandom(static_cast<uint32_t>(*value));
  return {{"ok", true}};
}

void Session::step(int frames) {
  eng::Director& director = eng::Director::shared();
  // The end request is tested before each frame, so a game that ends itself midway gets no further
  // frames and the caller may have stepped fewer than it asked for.
  for (int i = 0; i < frames && !director.isEndRequested(); ++i) {
    if (hooks_.beforeStep) hooks_.beforeStep();
    director.step(kStep);
    if (hooks_.afterStep) hooks_.afterStep();
  }
}

json Session::advance(const json& command) {
  Arguments args(command);
  std::optional<double> seconds = args.number("seconds", 0, kLongestWait);
  if (!args.ok()) return args.failure();
  // Rounded, not truncated: kStep is a float slightly above 1/60, so 0.5 s divides to just under
  // 30 and truncation would run 29 frames. The longest wait gives 216000 frames, and a time below
  // half a frame gives none.
  step(static_cast<int>(std::lround(*seconds / kStep)));
  return {{"ok", true}, {"time", eng::Director::shared().getTotalTime()}};
}

json Session::until(const json& command) {
  Arguments args(command);
  std::optional<std::string> what = args.string("what");
  std::optional<double> limit = args.number("limit", 0, kLongestWait, 60.0);
  if (!args.ok()) return args.failure();
  // An empty optional depends only on the text of the condition, never on the game, so this one
  // check makes every later dereference valid.
  if (!holds(*what)) {
    return fail("unknown condition '" + *what +
                "' (idle, gameover, nodialog, scene:NAME, dialog:NAME, overlay:NAME)");
  }
  // The limit is game time, not real time: the default of 60 s is 3600 frames.
  const long frames = std::lround(*limit / kStep);
  long stepped = 0;
  // The condition is tested before the first frame, so one that already holds costs no time, and a
  // limit of 0 just asks.
  while (!*holds(*what) && stepped < frames && !eng::Director::shared().isEndRequested()) {
    step();
    ++stepped;
  }
  // Tested afresh, as the last allowed frame may have fulfilled it. Running out of time is still
  // an ok reply, with "reached" false.
  const bool reached = *holds(*what);
  return {{"ok", true}, {"reached", reached}, {"what", *what}, {"time", eng::Director::shared().getTotalTime()}};
}

json Session::tap(const json& command) {
  Arguments args(command);
  // An id takes precedence; x and y are then not looked at.
  if (args.has("id")) {
    std::optional<std::string> id = args.string("id");
    if (!args.ok()) return args.failure();
    // Kept in a local because button is a pointer obtained from this list and is used further
    // down.
    const std::vector<eng::ControlInfo> controls = pressableControls();
    const eng::ControlInfo* button = eng::findControl(controls, *id);
    if (!button) {
      json known = json::array();
      for (const eng::ControlInfo& control : controls) known.push_back(control.id);
      return fail("no button '" + *id + "' can be pressed now; buttons: " + known.dump());
    }
    if (!button->enabled) return fail("button '" + *id + "' is disabled now");
    // The tap goes to the centre, the very point that pressableControls() requires to be on the
    // canvas. No frame is stepped, so the reply confirms the tap and not its outcome.
    eng::tapAt(eng::centreOf(button->worldRect));
    return {{"ok", true}, {"id", *id}};
  }
  std::optional<double> x = args.number("x", -100000, 100000), y = args.number("y", -100000, 100000);
  if (!args.ok()) return fail(args.failure()["error"].get<std::string>() + " (or give \"id\")");
  eng::tapAt(eng::Vec2(float(*x), float(*y)));
  return {{"ok", true}};
}

// Each phase is a command of its own and steps no frames, so a client builds a drag from down,
// move and up with advances between them as needed.
json Session::touch(const json& command) {
  Arguments args(command);
  std::optional<std::string> phase = args.string("phase");
  std::optional<double> x = args.number("x", -100000, 100000), y = args.number("y", -100000, 100000);
  if (!args.ok()) return args.failure();
  eng::EventDispatcher& dispatcher = eng::Director::shared().getEventDispatcher();
  const eng::Vec2 at{static_cast<float>(*x), static_cast<float>(*y)};
  if (*phase == "down") dispatcher.touchBegan(kPointerId, at);
  else if (*phase == "move") dispatcher.touchMoved(kPointerId, at);
  else if (*phase == "up") dispatcher.touchEnded(kPointerId, at);
  else return fail("'phase' must be down, move or up");
  return {{"ok", true}};
}

json Session::place(const json& command) {
  Arguments args(command);
  std::optional<int> slot = args.whole("slot", 0, 2), row = args.whole("row", 0, 7), col = args.whole("col", 0, 7);
  if (!args.ok()) return args.failure();
  // The drag gets this session's step(), so frames spent waiting for the piece to lift run the
  // same hooks as any others and stop when the game ends.
  return placeByDrag(*slot, *row, *col, [this](int frames) { step(frames); });
}

json Session::rotate(const json& command) {
  Arguments args(command);
  std::optional<int> slot = args.whole("slot", 0, 2);
  if (!args.ok()) return args.failure();
  return rotateByTaps(*slot, [this](int frames) { step(frames); });
}

json Session::key(const json& command) {
  Arguments args(command);
  std::optional<std::string> name = args.string("name");
  if (!args.ok()) return args.failure();
  auto it = keyNames().find(*name);
  if (it == keyNames().end()) {
    json names = json::array();
    for (const auto& [known, code] : keyNames()) names.push_back(known);
    return fail("unknown key '" + *name + "'; keys: " + names.dump());
  }
  eng::EventDispatcher& dispatcher = eng::Director::shared().getEventDispatcher();
  // Press and release are sent with no frame between them, so no frame sees the key held down.
  dispatcher.keyPressed(it->second);
  dispatcher.keyReleased(it->second);
  return {{"ok", true}};
}

json Session::video(const json& command) {
  Arguments args(command);
  std::optional<std::string> action = args.string("action");
  if (!args.ok()) return args.failure();
  if (*action != "finish" && *action != "close") return fail("'action' must be finish or close");
  // "finish" passes true, the video counted as watched, and "close" passes false. A host without
  // the hook answers as if no video were showing.
  if (!hooks_.endVideo || !hooks_.endVideo(*action == "finish")) return fail("no rewarded video is showing");
  step();  // the overlay leaves at the start of the next frame; the reply comes once it has gone
  return {{"ok", true}, {"time", eng::Director::shared().getTotalTime()}};
}

json Session::screenshot(const json& command) {
  Arguments args(command);
  std::optional<std::string> file = args.string("file");
  if (!args.ok()) return args.failure();
  if (!hooks_.screenshot || !hooks_.screenshot(*file)) return fail("could not write the screenshot to '" + *file + "'");
  return {{"ok", true}, {"file", *file}};
}

json Session::undoMove() { return undoLastMove(); }

json Session::hint(const json& command) {
  Arguments args(command);
  std::optional<int> slot = args.whole("slot", 0, 2);
  // This range is what lets hintFor() cast the slot to size_t.
  if (!args.ok()) return args.failure();
  return hintFor(*slot);
}

}  // namespace host::automation
