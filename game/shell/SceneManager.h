// Switches between the game's three screens by name: "SplashLayer", "HomeLayer" and "GameLayer".
// Every switch builds a fresh screen. Main thread only.
#pragma once

#include <string>

namespace eng {
class Scene;
}

class SceneManager {
 public:
  static SceneManager* getInstance();

  // A new scene holding the named screen as its only child (named like the scene). An unknown name, or
  // a screen that cannot be built, gives the empty scene (a blank screen) rather than nothing.
  eng::Scene* createScene(const std::string& name);
  // Runs the new scene: the first one at once, later ones in place of the running scene, no transition.
  void replaceScene(const std::string& name);
  // Asks the engine to end (the exit dialog).
  void exitSystem();

 private:
  SceneManager() = default;
};
