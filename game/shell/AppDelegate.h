// The game's application object: what runs when the application has launched, goes to the background
// and comes back. The host creates one per process and calls these hooks. Main thread only.
#pragma once

#include <string>

class AppDelegate {
 public:
  // What the game asks of the graphics context.
  struct GLContextAttrs {
    int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
  };

  // Seeds the C library's 48-bit generator (the shake's) with the current time. `assetRoot` is the folder
  // of the generated assets; empty keeps the file loader's search paths as the host set them.
  explicit AppDelegate(std::string assetRoot = "");
  // Shuts the audio engine down.
  virtual ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  static GLContextAttrs initGLContextAttrs() { return {8, 8, 8, 8, 24, 8}; }

  // Decoder, logical resolution, language and strings, then the loading screen. The host has made the
  // window and told the Director its frame size before this.
  virtual bool applicationDidFinishLaunching();
  // Stops the frame loop, pauses the music and saves a game in progress.
  virtual void applicationDidEnterBackground();
  virtual void applicationWillEnterForeground();

  // The asset decoder for "png" and "jpg" with the build's asset key.
  static void installAssetDecoder();

 private:
  std::string assetRoot;
};
