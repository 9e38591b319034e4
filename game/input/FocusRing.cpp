// The focus ring: which control has focus, how direction keys move it, and its drawing.
#include "game/input/FocusRing.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "game/input/FocusOutline.h"

namespace {

// Moves focus between on-screen controls by remembering just the focused control's id and looking
// it up in a fresh snapshot whenever it is needed. move() picks a target and hands it to show(),
// which stores the id and makes the ring node if there is none. follow(), run from show() and by
// the scheduler, finds the control again and reshapes the outline around it. press() taps the
// centre of the control found the same way.
constexpr const char* kRingName = "focusRing";
constexpr const char* kOutlineName = "outline";
constexpr int kRingZ = 10000;  // above every overlay
constexpr float kMargin = 8, kThickness = 6;
const eng::Color4B kRingColour{255, 214, 64, 255};

// A copy: the snapshot may be a temporary.
std::optional<eng::ControlInfo> enabledControl(const eng::ControlSnapshot& snapshot, const std::string& id) {
  const eng::ControlInfo* control = eng::findControl(snapshot.controls, id);
  // A disabled control counts as gone: move() then starts over at the first control and press()
  // returns false.
  if (!control || !control->enabled) return std::nullopt;
  return *control;
}

// The main action of each screen and dialog, where the ring starts: what a player most likely wants next, and
// never the way out of a question (the exit dialog starts on "no"). The first one on offer wins.
constexpr const char* kMainActions[] = {
    "home.classic",  "over.restart", "result.again",          "exit.no",       "video.watch",
    "rate.submit",   "feedback.submit",       "thanks.close",  "more.practice.classic",
    "stats.classic", "hud.pause",    "settings.sound",        "help.close",    "newGame.yes",
    "messageBox.ok", "leaderboards.close", "fullScreenAd.close"};

std::optional<eng::ControlInfo> mainAction(const eng::ControlSnapshot& snapshot) {
  for (const char* id : kMainActions) {
    if (std::optional<eng::ControlInfo> control = enabledControl(snapshot, id)) return control;
  }
  return std::nullopt;
}

// The control to start on: the screen's main action, else the enabled one nearest the top left of the window.
std::optional<eng::ControlInfo> firstControl(const eng::ControlSnapshot& snapshot) {
  if (std::optional<eng::ControlInfo> main = mainAction(snapshot)) return main;
  std::optional<eng::ControlInfo> best;
  for (const eng::ControlInfo& control : snapshot.controls) {
    if (!control.enabled) continue;
    const eng::Vec2 at = eng::centreOf(control.worldRect), bestAt = best ? eng::centreOf(best->worldRect) : at;
    if (!best || at.y > bestAt.y + 1 || (std::fabs(at.y - bestAt.y) <= 1 && at.x < bestAt.x)) best = control;
  }
  return best;
}

// The nearest enabled control whose centre lies that way; the sideways distance counts double, so the ring
// prefers the control straight ahead.
std::optional<eng::ControlInfo> nextControl(const eng::ControlSnapshot& snapshot, const eng::ControlInfo& from,
                                            FocusRing::Direction direction) {
  const eng::Vec2 origin = eng::centreOf(from.worldRect);
  std::optional<eng::ControlInfo> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const eng::ControlInfo& control : snapshot.controls) {
    if (!control.enabled || control.id == from.id) continue;
    const eng::Vec2 d = eng::centreOf(control.worldRect) - origin;
    float ahead = 0, aside = 0;
    switch (direction) {
      case FocusRing::Direction::Left: ahead = -d.x; aside = d.y; break;
      case FocusRing::Direction::Right: ahead = d.x; aside = d.y; break;
      case FocusRing::Direction::Up: ahead = d.y; aside = d.x; break;
      case FocusRing::Direction::Down: ahead = -d.y; aside = d.x; break;
    }
    // Skips controls beside or behind, so a neighbour in the same row is not a target for Up or
    // Down.
    if (ahead <= 1) continue;
    // Going right, a control 100 ahead and 40 aside scores 180 and loses to one 150 straight
    // ahead. On equal scores the earlier one in the snapshot stays.
    const float score = ahead + 2 * std::fabs(aside);
    if (score < bestScore) {
      bestScore = score;
      best = control;
    }
  }
  return best;
}

void drawRing(eng::Node* ring, const eng::Rect& around) {
  auto* outline = static_cast<FocusOutline*>(ring->getChildByName(kOutlineName));
  if (!outline) {
    outline = FocusOutline::create(kRingColour, kThickness);
    if (!outline) return;
    ring->addChild(outline, 0, kOutlineName);
  }
  outline->surround(around, kMargin);
}

}  // namespace

FocusRing& FocusRing::shared() {
  static FocusRing ring;
  return ring;
}

// The ring lives under the overlay root, which a Director reset takes away with everything else.
eng::Node* FocusRing::ringNode(bool create) {
  eng::Node* root = eng::Director::shared().getOverlayRoot();
  eng::Node* ring = root->getChildByName(kRingName);
  // Without create a missing ring stays missing, so hide() and follow() never make one.
  if (ring || !create) return ring;
  ring = eng::Node::create();
  root->addChild(ring, kRingZ, kRingName);
  eng::Director::shared().getScheduler().scheduleUpdate([](float) { FocusRing::shared().follow(); }, ring, 0, false);
  return ring;
}

void FocusRing::show(const std::string& id) {
  // Both fields are set before follow(), which returns at once unless shown_ is true and looks for
  // focused_.
  shown_ = true;
  focused_ = id;
  if (eng::Node* ring = ringNode(true)) ring->setVisible(true);
  follow();
}

bool FocusRing::move(Direction direction) {
  const eng::ControlSnapshot snapshot = eng::findControls();
  // While the ring is hidden the old id is ignored, so the first key after hide() lands on the
  // first control instead of stepping.
  std::optional<eng::ControlInfo> current = shown_ ? enabledControl(snapshot, focused_) : std::nullopt;
  std::optional<eng::ControlInfo> target = current ? nextControl(snapshot, *current, direction)
                                                   : firstControl(snapshot);
  if (!target) {
    // With a current control but nothing further that way, the ring stays put and the result is
    // true; with no enabled control at all it hides and the result is false.
    if (!current) hide();
    return current.has_value();
  }
  show(target->id);
  return true;
}

bool FocusRing::press() {
  if (!shown_) return false;
  std::optional<eng::ControlInfo> control = enabledControl(eng::findControls(), focused_);
  if (!control) return false;
  eng::tapAt(eng::centreOf(control->worldRect));
  return true;
}

void FocusRing::hide() {
  shown_ = false;
  if (eng::Node* ring = ringNode(false)) ring->setVisible(false);
}

void FocusRing::follow() {
  eng::Node* ring = ringNode(false);
  if (!shown_ || !ring) return;
  const eng::ControlSnapshot snapshot = eng::findControls();
  std::optional<eng::ControlInfo> control = enabledControl(snapshot, focused_);
  if (!control) control = firstControl(snapshot);
  if (!control) {
    // Only the node is hidden; shown_ stays true, so a later follow() brings the ring back once an
    // enabled control exists.
    ring->setVisible(false);
    return;
  }
  // Keeps the fallback as the new focus, even if the earlier control returns.
  focused_ = control->id;
  ring->setVisible(true);
  drawRing(ring, control->worldRect);
}
