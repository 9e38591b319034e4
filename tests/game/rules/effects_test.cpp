// What the board shows when its rules act: score texts, praise pop-ups kept inside the window, removal
// bursts, the screen shake, the grey-out at game over and the return to colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/FileLoader.h"
#include "engine/core/SpriteFrame.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "game/shell/Reward.h"

namespace {

using Board = std::vector<std::string>;

constexpr float kRewardWidth = 200, kRewardHeight = 80;

// Glyphs for "+" and the digits, enough for every score text.
std::string scoreFont() {
  std::string fnt =
      "info face=\"Score\" size=24\ncommon lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1\n"
      "page id=0 file=\"score.png\"\nchars count=11\n";
  // Glyphs are 10 wide and placed 12 apart, so eleven of them take 132 of the page's 256 units.
  // The count in the header must match the characters in the loop.
  int x = 0;
  for (char c : std::string("+0123456789")) {
    fnt += "char id=" + std::to_string(int(c)) + " x=" + std::to_string(x) +
           " y=0 width=10 height=20 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15\n";
    x += 12;
  }
  return fnt;
}

std::string burstDescription() {
  // Emission for 0.1 s and a life of 0.2 s end a burst after about 0.3 s, well within the one
  // second the burst test waits. 100 per second for 0.1 s just fills the 10 particles.
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>duration</key><real>0.1</real>"
         "<key>maxParticles</key><integer>10</integer><key>emissionRate</key><real>100</real>"
         "<key>life</key><real>0.2</real><key>speed</key><real>50</real></dict></plist>";
}

}  // namespace

// Score texts and bursts are loaded by path, so each test writes small files of its own into a
// temporary folder and makes that the search path.
class EffectsTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    // Parsed fonts are kept between tests in one process. Clearing them first makes the labels
    // load the files written here.
    eng::BitmapFont::clearCache();
    // The process id keeps test programs running side by side out of each other's folder.
    assets_ = std::filesystem::temp_directory_path() / ("blockgrid-effects-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets_ / "fonts");
    std::filesystem::create_directories(assets_ / "effect");
    for (int n = 1; n <= 3; ++n) {
      std::ofstream(assets_ / ("fonts/clear_add_score" + std::to_string(n) + ".fnt")) << scoreFont();
    }
    // The page is plain text, not a picture; these tests look at strings, frames and positions,
    // not at pixels.
    std::ofstream(assets_ / "fonts/score.png") << "page";
    eng::FileLoader::shared().setSearchPaths({assets_.string()});
    registerPlaceholderFrames({"game_good.png", "game_cool.png", "game_excellent.png"},
                              eng::Size(kRewardWidth, kRewardHeight));
  }

  void TearDown() override {
    // The cache and the search path are cleared before the folder they refer to is deleted, so the
    // next test finds no trace of it. The base goes last because it takes down the engine.
    eng::BitmapFont::clearCache();
    eng::FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(assets_);
    BoardFixture::TearDown();
  }

  // Kept out of SetUp because only the burst test looks at particles. It writes 18 files: the fog,
  // three for a bomb and two for each of the seven colours.
  void writeBurstFiles() {
    std::vector<std::string> names = {"particle_fog", "particle_bomb_1", "particle_bomb_2", "particle_bomb_3"};
    for (int k = 1; k <= 7; ++k) {
      names.push_back("particle_center_glow_" + std::to_string(k));
      names.push_back("particle_down_" + std::to_string(k));
    }
    for (const std::string& name : names) std::ofstream(assets_ / "effect" / (name + ".plist")) << burstDescription();
  }

  // Looks at direct children only and also matches classes derived from T. The pointers are not
  // held, so a node that removes itself in a later step must not be read through them.
  template <class T>
  std::vector<T*> childrenOf(const eng::Node* parent) const {
    std::vector<T*> found;
    for (eng::Node* child : parent->getChildren()) {
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
  }

  std::filesystem::path assets_;
};

TEST_F(EffectsTest, TheScoreTextsFontFollowsTheLineCount) {
  struct Case {
    int lines;
    const char* font;
  } cases[] = {{1, "fonts/clear_add_score1.fnt"}, {2, "fonts/clear_add_score1.fnt"}, {3, "fonts/clear_add_score2.fnt"},
               {4, "fonts/clear_add_score3.fnt"}, {6, "fonts/clear_add_score3.fnt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Each case gets a fresh screen, removed at the end of the loop, so the count of one label is
    // not upset by the case before.
    buildBoard();
    // The points grow faster than the lines: 1 gives 10, 2 gives 30, 3 gives 60, 4 gives 100 and 6
    // gives 210.
    const int points = 5 * c.lines * (c.lines + 1);
    board->playScoreEffect(c.lines, points, 300, 400, true);
    // The label is a child of the screen, not of the board, so its position is in screen units.
    // Its anchor puts the given point at the middle of the text's lower edge.
    const std::vector<eng::Label*> texts = childrenOf<eng::Label>(screen);
    ASSERT_EQ(texts.size(), 1u);
    eng::Label* text = texts[0];
    EXPECT_EQ(text->getFontFile(), c.font);
    EXPECT_EQ(text->getString(), "+" + std::to_string(points));
    EXPECT_EQ(text->getLocalZOrder(), 200);
    EXPECT_EQ(text->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(text->getPosition(), eng::Vec2(300, 400));
    step(0.25);
    EXPECT_EQ(text->getScale(), 0) << "it waits 0.3 s before it grows";
    step(0.6);
    EXPECT_NEAR(text->getScale(), 1, 1e-3);
    // This adds up to 2.1 s since the call, after which the label must have taken itself off the
    // screen.
    step(1.25);
    EXPECT_TRUE(childrenOf<eng::Label>(screen).empty()) << "gone after its rise and fade";
    screen->removeFromParent();
  }
}

TEST_F(EffectsTest, ARowAndAColumnShowPlusThirtyTheGoodPopUpAndAShake) {
  buildBoard();
  // The first string is the top row, 7, and the last is row 0. Column 7 lacks only its lowest
  // square and row 0 only its last, so one square at (0, 7) completes both lines.
  drawBoard({".......X", ".......X", ".......X", ".......X", ".......X", ".......X", ".......X", "XXXXXXX."});
  setTray({0});
  Cell* piece = pieceInTray(0);
  // The nudge is set to zero, so the square lies exactly on its place: column 7 is centred at 40 +
  // 7 * 82 = 614, and the board's corner at (33, 380) makes that (647, 420) on the screen.
  holdOver(piece, 0, 7, {0, 0});
  ASSERT_TRUE(board->addCell(piece));
  step(0.12);

  const std::vector<eng::Label*> texts = childrenOf<eng::Label>(screen);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->getString(), "+30");
  EXPECT_EQ(texts[0]->getFontFile(), "fonts/clear_add_score1.fnt");
  // The square's centre (614, 40) in the screen's space, the board being centred on (360, 707).
  EXPECT_EQ(texts[0]->getPosition(), eng::Vec2(647, 420));

  const std::vector<Reward*> praise = childrenOf<Reward>(screen);
  ASSERT_EQ(praise.size(), 1u);
  EXPECT_EQ(praise[0]->getSpriteFrameName(), "game_good.png");
  EXPECT_EQ(praise[0]->getLocalZOrder(), 199);
  // Asked for at x = 647, a pop-up 200 wide would cross the edge at 720. It is moved left by half
  // its width at its largest growth; its centre is 32 above the score text.
  EXPECT_EQ(praise[0]->getPosition(), eng::Vec2(720 - Reward::kOvershoot * kRewardWidth / 2, 452))
      << "pulled in from the right edge, room left for its growth";
  // The list is searched instead of compared whole, because placing the piece may add sounds of
  // its own.
  const std::vector<std::string>& played = sounds();
  EXPECT_NE(std::find(played.begin(), played.end(), "audio/erase.mp3"), played.end());
  EXPECT_NE(std::find(played.begin(), played.end(), "audio/good.mp3"), played.end());

  EXPECT_EQ(screen->getNumberOfRunningActions(), 1u) << "two lines shake the screen";
  step(0.25);
  EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(screen->getPosition(), eng::Vec2()) << "the shake ends where it began";
}

// Score texts and praise pop-ups grow past full size for a moment and rise before they fade: every frame of
// the whole animation lies inside the window, wherever the clear was ("+100" over the left column keeps its
// "+", a pop-up at the top edge its top).
TEST_F(EffectsTest, ScoreTextsAndPraiseStayWholeInsideTheWindowThroughTheirAnimation) {
  struct Case {
    const char* what;
    int lines, points;
    eng::Vec2 asked;
  } cases[] = {
      {"inside", 3, 60, {360, 500}},         {"past the right edge", 4, 210, {710, 500}},
      {"past the left edge", 4, 210, {10, 500}}, {"past the top", 2, 30, {360, 1275}},
      {"below the bottom", 2, 30, {360, -5}},
  };
  for (const Case& c : cases) {
    for (bool praise : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (praise ? ", praise" : ", score text"));
      buildBoard();
      if (praise) {
        board->playRewardEffect(c.lines, c.asked.x, c.asked.y);
      } else {
        board->playScoreEffect(c.lines, c.points, int(c.asked.x), int(c.asked.y), false);
      }
      // Only the kind under test is collected, so other nodes on the screen do not count.
      std::vector<eng::Node*> shown;
      for (eng::Node* child : screen->getChildren()) {
        if (praise ? dynamic_cast<Reward*>(child) != nullptr : dynamic_cast<eng::Label*>(child) != nullptr)
          shown.push_back(child);
      }
      ASSERT_EQ(shown.size(), 1u);
      // The node removes itself at the end of its animation. Holding a reference keeps it valid
      // for the loop condition and the check that it has no parent.
      eng::RefPtr<eng::Node> node(shown[0]);
      // Only the first case, (360, 500), passes this condition. The other four lie too near an
      // edge, where the position may be moved.
      if (c.asked.x > 100 && c.asked.x < 620 && c.asked.y > 0 && c.asked.y < 900)
        EXPECT_EQ(node->getPosition(), c.asked) << "room enough: it starts where it was asked";
      // The extremes start at the opposite sides, so the first measured box replaces them and
      // later frames only widen the span.
      float left = 720, right = 0, bottom = 1280, top = 0;
      // 150 frames of 1/60 s are 2.5 s, longer than either animation lasts; the loop ends earlier
      // once the node has left its parent.
      for (int frame = 0; frame < 150 && node->getParent(); ++frame) {
        step(1.0f / 60);
        const eng::Rect box = node->getBoundingBox();
        // At scale 0 the box has no size and nothing is visible, so the waiting time is not
        // measured.
        if (node->getScale() == 0) continue;
        left = std::min(left, box.getMinX());
        right = std::max(right, box.getMaxX());
        bottom = std::min(bottom, box.getMinY());
        top = std::max(top, box.getMaxY());
      }
      EXPECT_EQ(node->getParent(), nullptr) << "it ends";
      EXPECT_GE(left, 0.0f);
      EXPECT_LE(right, 720.0f);
      EXPECT_GE(bottom, 0.0f);
      EXPECT_LE(top, 1280.0f);
      screen->removeFromParent();
    }
  }
  buildBoard();
  board->playRewardEffect(1, 360, 500);
  EXPECT_TRUE(childrenOf<Reward>(screen).empty()) << "one line earns no praise";
}

TEST_F(EffectsTest, RewardKindsFollowTheLineCount) {
  struct Case {
    int lines;
    const char* frame;  // null: no pop-up
    const char* sound;
  } cases[] = {{-1, nullptr, nullptr},
               {0, nullptr, nullptr},
               {1, nullptr, nullptr},
               {2, "game_good.png", "audio/good.mp3"},
               {3, "game_cool.png", "audio/great.mp3"},
               {4, "game_excellent.png", "audio/amazing.mp3"},
               {7, "game_excellent.png", "audio/amazing.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // An int is a count of lines, and fewer than two lines, negative counts included, give null.
    // Callers must check the result before using it.
    Reward* reward = Reward::create(c.lines);
    if (!c.frame) {
      EXPECT_EQ(reward, nullptr);
      continue;
    }
    ASSERT_NE(reward, nullptr);
    // play() ends with the pop-up removing itself, so this reference is needed to read its parent
    // afterwards.
    eng::RefPtr<Reward> held(reward);
    EXPECT_EQ(reward->getSpriteFrameName(), c.frame);
    reward->setScale(0);
    scene()->addChild(reward);
    reward->play();
    EXPECT_EQ(sounds().back(), c.sound);
    // 1.6 s is just before the end and 1.8 s just after, which pins the duration without depending
    // on a single frame.
    step(1.6);
    EXPECT_EQ(reward->getParent(), scene());
    step(0.2);
    EXPECT_EQ(reward->getParent(), nullptr) << "it removes itself after about 1.7 s";
  }
  // The cast picks the overload that takes a mode, where 3 is not a valid value. The same 3 as a
  // plain int means three lines and gives the "cool" pop-up.
  EXPECT_EQ(Reward::create(static_cast<REWARDMODE>(3)), nullptr);
  // Done last because the frame cache is shared: the cases above still need this picture, and
  // SetUp registers it again for the next test.
  eng::SpriteFrameCache::shared().removeSpriteFrameByName("game_cool.png");
  EXPECT_EQ(Reward::create(3), nullptr) << "a missing picture shows nothing";
}

TEST_F(EffectsTest, BurstsUseTheSquaresColourAndItsBomb) {
  writeBurstFiles();
  buildBoard();
  drawBoard({"........", "........", "........", "........", "........", "........", "........", "B......."});
  // Held because the square leaves the board during the test and its parent is read after that.
  eng::RefPtr<eng::Sprite> bomb(board->getGirdAt(0, 0));
  // The colour is read from the tag before clearing, since the names of the expected files depend
  // on it.
  const int colour = bomb->getTag();
  // The first argument is a delay in seconds. The grid's entry is emptied at once, so the rules
  // see a free square, while the sprite stays on show until 0.1 s have passed: still there at
  // 0.05, gone at 0.12.
  board->clearGrid(0.1f, 0, 0);
  EXPECT_EQ(board->getGirdAt(0, 0), nullptr) << "the square is free at once";
  EXPECT_TRUE(childrenOf<eng::ParticleSystem>(board).empty());
  step(0.05);
  EXPECT_EQ(bomb->getParent(), board);
  step(0.07);
  EXPECT_EQ(bomb->getParent(), nullptr);
  // A multiset keeps repeats, so a burst started twice would fail the comparison where a set would
  // hide it. The second value is the draw order: the bomb's bursts at 104 lie above the others at
  // 102.
  std::multiset<std::pair<std::string, int>> bursts;
  for (const eng::ParticleSystem* particles : childrenOf<eng::ParticleSystem>(board)) {
    bursts.emplace(particles->getDescriptionFile(), particles->getLocalZOrder());
    EXPECT_EQ(particles->getPosition(), board->getPositionByRowCol(0, 0));
  }
  const std::string k = std::to_string(colour);
  EXPECT_EQ(bursts, (std::multiset<std::pair<std::string, int>>{{"effect/particle_bomb_1.plist", 104},
                                                                 {"effect/particle_bomb_2.plist", 104},
                                                                 {"effect/particle_bomb_3.plist", 104},
                                                                 {"effect/particle_fog.plist", 102},
                                                                 {"effect/particle_center_glow_" + k + ".plist", 102},
                                                                 {"effect/particle_down_" + k + ".plist", 102}}));
  EXPECT_EQ(sounds().back(), "audio/bomb.mp3");
  step(1.0);
  EXPECT_TRUE(childrenOf<eng::ParticleSystem>(board).empty()) << "finished bursts remove themselves";
}

// Grey square by square within about 1.4 s, markers hidden; a continue brings colour back in a diagonal wave.
TEST_F(EffectsTest, GameOverGreysTheBoardAndAContinueBringsTheColourBack) {
  buildBoard();
  drawBoard({"X.......", "........", "........", "...S....", "...B....", "........", "........", ".......X"});
  // The same squares as in the drawing, as (row, col) with row 0 at the bottom: two opposite
  // corners, the star and the bomb.
  std::vector<std::pair<int, int>> squares = {{7, 0}, {4, 3}, {3, 3}, {0, 7}};
  std::map<std::pair<int, int>, int> colours;
  // Colours are noted before the greying, because the frames then all look alike and the expected
  // frames are built from these numbers.
  for (auto square : squares) colours[square] = board->getGirdAt(square.first, square.second)->getTag();
  // The square is looked up again at each call, so the check reads what the board holds now and
  // not a sprite taken earlier.
  auto frameOf = [&](std::pair<int, int> square) {
    return board->getGirdAt(square.first, square.second)->getSpriteFrameName();
  };
  auto markerVisible = [&](std::pair<int, int> square, const char* name) {
    return board->getGirdAt(square.first, square.second)->getChildByName(name)->isVisible();
  };

  board->playGrayAni();
  for (auto square : squares) {
    EXPECT_EQ(frameOf(square), "game_block_gray.png");
    eng::Sprite* gird = board->getGirdAt(square.first, square.second);
    // The fading copy is found by its tag, the square's colour. If there is none, the cast gives
    // null and the next line stops the test before it is used.
    auto* fading = dynamic_cast<eng::Sprite*>(gird->getChildByTag(colours[square]));
    ASSERT_NE(fading, nullptr) << "the colour fades off on top of the grey";
    EXPECT_EQ(fading->getSpriteFrameName(), Cell::blockFrameName(colours[square]));
  }
  EXPECT_FALSE(markerVisible({4, 3}, "star"));
  EXPECT_FALSE(markerVisible({3, 3}, "bomb"));
  // By now even the last square has finished fading, so no coloured copy may be left on top of the
  // grey.
  step(1.45);
  for (auto square : squares) {
    EXPECT_EQ(board->getGirdAt(square.first, square.second)->getChildByTag(colours[square]), nullptr);
  }

  board->playNormalAni();
  // Markers return at once with the call, before the first square has its colour back.
  EXPECT_TRUE(markerVisible({4, 3}, "star"));
  EXPECT_TRUE(markerVisible({3, 3}, "bomb"));
  step(kFrame);
  EXPECT_EQ(frameOf({7, 0}), Cell::blockFrameName(colours[{7, 0}])) << "the top-left square comes first";
  EXPECT_EQ(frameOf({0, 7}), "game_block_gray.png");
  // The wave runs along (7 - row) + col: 0 for the square at (7, 0), 6 and 7 for the star and the
  // bomb, and 14 for (0, 7). That last one changes between about 0.40 and 0.45 s, so a new pace
  // needs new steps here.
  step(0.40);
  EXPECT_EQ(frameOf({0, 7}), "game_block_gray.png") << "the bottom-right square comes last";
  step(0.05);
  for (auto square : squares) EXPECT_EQ(frameOf(square), Cell::blockFrameName(colours[square]));
}
