// Main-thread time of the save after a settled move: the game screen's own save (board, tray, score and the
// continue state in one store commit, handed to the store's writer thread) on a headless board that changes
// between saves as a game does; the writer's commit time beside it. The data folder should be on the disk the
// player's home is on, not in memory: the commit's flush to disk is most of the commit's cost.
//
// Usage: save_bench DATA_ROOT [--saves N]. Prints one line of key=value figures in milliseconds.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/SpriteFrame.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

using Clock = std::chrono::steady_clock;

void registerFrames() {
  std::vector<std::string> names = {"game_block_shadow.png", "game_collect_star.png", "game_collect_bomb.png",
                                    "game_block_bg.png",     "game_block_hint.png",   "game_power_bg.png",
                                    "game_power_mask.png"};
  for (int colour = 1; colour <= 7; ++colour) names.push_back(Cell::blockFrameName(colour));
  for (const std::string& name : names) {
    eng::SpriteFrameCache::shared().addSpriteFrame(eng::SpriteFrame::createPlaceholder(name, eng::Size(80, 80)),
                                                   name);
  }
}

// The screen as the game assembles it: the board and a tray of three under one game layer.
struct Screen {
  GameLayer* layer = nullptr;
  GameBoard* board = nullptr;

  explicit Screen(eng::Scene* scene) {
    layer = GameLayer::createBare();
    scene->addChild(layer);
    board = GameBoard::create("img/play/play_gamebord.png");
    layer->addChild(board, 1);
    layer->setGameBoard(board);
    TouchBoard* tray = TouchBoard::create(eng::Size(720, 280));
    layer->addChild(tray, 101);
    layer->setTouchBoard(tray);
    tray->createNextCells(false);
  }
  ~Screen() { layer->removeFromParent(); }
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_ROOT [--saves N]\n", argv[0]);
    return 2;
  }
  int saves = argc >= 4 && std::string(argv[2]) == "--saves" ? std::max(1, std::atoi(argv[3])) : 500;
  std::string pattern = (std::filesystem::path(argv[1]) / "save-bench-XXXXXX").string();
  std::filesystem::create_directories(argv[1]);
  if (!mkdtemp(pattern.data())) return 1;
  setenv("BLOCKGRID_DATA_DIR", pattern.c_str(), 1);
  eng::setLogSink([](const std::string&) {});

  eng::Director& director = eng::Director::shared();
  director.setDesignResolutionSize(eng::Size(720, 1280));
  eng::seedRandom(20240611);
  eng::Scene* scene = eng::Scene::create();
  director.runWithScene(scene);
  registerFrames();
  eng::SettingsStore::reopenShared();
  GameData* data = GameData::getInstance();
  data->setGameMode(GAMEMODE_CLASSIC);
  data->setNeedShowGuide(false);
  const bool persistent = eng::SettingsStore::shared().isPersistent();

  // Each save follows one more square and a higher score; a full board starts over on a new screen.
  std::vector<double> ms, commitMs;
  auto screen = std::make_unique<Screen>(scene);
  for (int i = 0; i < saves; ++i) {
    const int square = i % 64;
    if (square == 0 && i > 0) screen = std::make_unique<Screen>(scene);
    screen->board->addGirdAt(square / 8, square % 8, 1 + i % 7);
    data->setCurScoreNum(10 * (i + 1));
    const Clock::time_point start = Clock::now();
    screen->layer->moveSettled();
    const Clock::time_point handedOver = Clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(handedOver - start).count());
    // Moves are far apart in play: each save finds the writer idle, and its commit is timed on its own.
    eng::SettingsStore::shared().waitUntilWritten();
    commitMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - handedOver).count());
  }
  screen.reset();
  auto mean = [](const std::vector<double>& values) {
    double total = 0;
    for (double v : values) total += v;
    return total / double(values.size());
  };
  std::printf("saves=%d persistent=%d save_ms_mean=%.3f save_ms_p50=%.3f save_ms_p99=%.3f save_ms_max=%.3f "
              "commit_ms_mean=%.3f commit_ms_p99=%.3f\n",
              saves, persistent ? 1 : 0, mean(ms), percentile(ms, 0.5), percentile(ms, 0.99),
              *std::max_element(ms.begin(), ms.end()), mean(commitMs), percentile(commitMs, 0.99));
  GameData::resetInstance();
  director.reset();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return persistent ? 0 : 1;
}
