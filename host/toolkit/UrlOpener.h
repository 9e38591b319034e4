// Opens store and web pages with the desktop's URL opener (xdg-open), started directly with an argument list,
// never through a shell. Only https URLs are opened; anything else is refused and logged. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace host::toolkit {

class UrlOpener {
 public:
  // Starts argv[0] (searched on PATH) with argv; false when it could not be started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  // An empty spawner starts the real program.
  explicit UrlOpener(Spawner spawner = {});
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // An absolute https URL with a host and no spaces or control characters.
  static bool isOpenableUrl(const std::string& url);
  // A link to a name reserved for examples (example.org, *.invalid, *.example, *.test, localhost): a build
  // setting left at its placeholder, which no browser should be sent to.
  static bool isPlaceholderUrl(const std::string& url);
  // False when refused (not openable, or a placeholder) or when the opener could not be started.
  bool open(const std::string& url);

 private:
  bool spawn(const std::vector<std::string>& argv);
  void reapFinished();

  Spawner spawner_;
  std::vector<pid_t> children_;
};

}  // namespace host::toolkit
