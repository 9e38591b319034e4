// Wiring the automation session to the window, the renderer and the host toolkit.
#include "host/AutomationLoop.h"

#include <GLES2/gl2.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <streambuf>

#include <iostream>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GLRenderer.h"
#include "host/automation/Session.h"
#include "host/toolkit/DesktopToolkit.h"
#include "host/toolkit/RewardedVideoService.h"
#include "host/toolkit/VideoAdOverlay.h"

namespace host {

namespace {

// Without drawing every frame the Director draws nothing; a screenshot draws the current frame once.
bool takeScreenshot(const AutomationRun& run, const std::string& file) {
  eng::Director& director = eng::Director::shared();
  // Attached even if the loop detached it, since drawScene has to have a renderer here; a run that
  // draws every frame just sets the same one again.
  director.setRenderer(&run.renderer);
  director.drawScene();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  const bool read = run.renderer.readFramebuffer(rgba, w, h);
  // Detached before the read result is checked, so a failed read can't leave the renderer attached
  // and make the later steps draw.
  if (!run.drawEveryFrame) director.setRenderer(nullptr);
  if (!read) {
    eng::log("automation: could not read the screen for '%s'", file.c_str());
    return false;
  }
  return eng::writePng(file, w, h, rgba);
}

// Standard input that ends (as at the end of input) when SIGINT or SIGTERM comes, whether or not a line
// arrives and whichever thread the signal reached: the read waits on both descriptors.
class CommandInput : public std::streambuf {
 protected:
  int_type underflow() override {
    for (;;) {
      if (eng::quitSignalReceived()) return traits_type::eof();
      pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {eng::quitSignalDescriptor(), POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
      if (waits[1].revents != 0) return traits_type::eof();
      const ssize_t got = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(buffer_[0]);
    }
  }

 private:
  char buffer_[4096];
};

// False when no video overlay is up, so nothing was ended and there is no report to wait for.
bool endVideo(toolkit::DesktopToolkit& host, bool watched) {
  toolkit::VideoAdOverlay* overlay = host.rewardedVideo().getOverlay();
  if (!overlay) return false;
  if (watched) overlay->finishWatched();
  else overlay->close();
  host.rewardedVideo().waitForReports();  // the report is queued before the next step, every run alike
  return true;
}

}  // namespace

int runAutomation(const AutomationRun& run) {
  eng::Director& director = eng::Director::shared();
  if (!run.drawEveryFrame) director.setRenderer(nullptr);
  automation::SessionHooks hooks;
  hooks.beforeStep = [&run] {
    run.window.pumpEvents(run.hooks);
    run.toolkit.rewardedVideo().waitForReports();
  };
  if (run.drawEveryFrame) {
    hooks.afterStep = [&run] {
      run.window.swap();
      if (run.window.isHeadless()) glFinish();
    };
  }
  hooks.screenshot = [&run](const std::string& file) { return takeScreenshot(run, file); };
  hooks.endVideo = [&run](bool watched) { return endVideo(run.toolkit, watched); };
  hooks.beforeReply = [] { eng::SettingsStore::shared().waitUntilWritten(); };
  hooks.close = [&run] {
    if (run.hooks.onQuit) run.hooks.onQuit();
  };
  eng::log("automation: reading commands on standard input");
  automation::Session session(std::move(hooks));
  CommandInput commands;
  std::istream input(&commands);
  const int code = session.run(input, std::cout);
  director.setRenderer(&run.renderer);
  return code;
}

}  // namespace host
