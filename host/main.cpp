// The desktop entry point: flags, then the host loop.
#include <cstdio>
#include <string>
#include <vector>

#include "host/HostLoop.h"
#include "host/HostOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  host::ParseResult parsed = host::parseArguments(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "blockgrid: %s\n", parsed.error.c_str());
    return 2;
  }
  host::HostOptions options = *parsed.options;
  if (options.showHelp) {
    std::fputs(host::usageText("blockgrid").c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("blockgrid %s\n", BLOCKGRID_VERSION);
    return 0;
  }
  if (options.language.empty()) options.language = host::desktopLanguage();
  return host::runHost(options);
}
