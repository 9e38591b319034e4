// assetgen: `--out DIR --key K [--icons DIR]` writes the asset tree (and the desktop icons);
// `--preview DIR --key K --preview-out FILE` draws its contact sheet.
#include "core/Generator.h"
#include "core/Log.h"
#include "preview/Preview.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Command-line entry point: main() collects the arguments as flag and value pairs, parses the
// required key, then takes one of two routes. A preview request is handled first and returns
// before any asset is generated; otherwise the asset tree is written, followed by the icons when
// asked. The exit code is 2 for bad arguments, 1 for a failed run and 0 for success.
int usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DIR --key KEY [--threads N] [--icons ICON_DIR]\n"
               "       assetgen --preview DIR --key KEY --preview-out FILE.png [--preview-only SUBSTRING]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag.rfind("--", 0) != 0) return usage();
    args[flag] = argv[i + 1];
  }
  // An even argc means a flag was left without its value: the program name plus three words gives
  // 4.
  if (argc % 2 == 0 || !args.count("--key")) return usage();
  const auto key = assetgen::parseAssetKey(args["--key"]);
  if (!key) {
    assetgen::logLine("the asset key '%s' is not an unsigned integer", args["--key"].c_str());
    return 2;
  }
  if (args.count("--preview")) {
    if (!args.count("--preview-out")) return usage();
    return assetgen::writePreview(args["--preview"], *key, args["--preview-out"], args["--preview-only"]) ? 0 : 1;
  }
  if (!args.count("--out")) return usage();
  unsigned threads = 0;
  if (args.count("--threads")) threads = static_cast<unsigned>(std::strtoul(args["--threads"].c_str(), nullptr, 10));
  const auto start = std::chrono::steady_clock::now();
  bool ok = assetgen::generateAssets(args["--out"], *key, threads);
  // generateIcons() stands left of && so that the icons are still written after the asset tree has
  // failed.
  if (args.count("--icons")) ok = assetgen::generateIcons(args["--icons"]) && ok;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  assetgen::logLine("%s %s in %.2f s", ok ? "wrote" : "FAILED writing", args["--out"].c_str(), seconds);
  return ok ? 0 : 1;
}
