// What the board shows when its rules act: removal bursts, score texts, praise pop-ups, star trails, the
// grey-out at game over and the return to colour after a continue. Missing particle files or fonts only
// leave the effect out.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/ReusePool.h"
#include "engine/core/SpriteFrame.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/text/Label.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/Reward.h"

namespace {

constexpr int kBlockColourCount = 7;  // a burst takes the colour's own glow and fall, numbered from 1
constexpr int kBombBurstCount = 3;     // a bomb's blast is three bursts, numbered from 1
constexpr const char* kGlowFormat = "effect/particle_center_glow_%d.plist";
constexpr const char* kFallFormat = "effect/particle_down_%d.plist";
constexpr const char* kBombFormat = "effect/particle_bomb_%d.plist";
constexpr const char* kFogFile = "effect/particle_fog.plist";
constexpr const char* kStarTrailFiles[] = {"effect/particle_collect_star2.plist", "effect/particle_collect_star1.plist"};
// Emitters alive at once in the busiest move (a six-line clear: three per square, the bomb chains' six).
constexpr size_t kPooledBursts = 160;
// Blocks alive at once: a full board, a tray of the largest pieces and the squares still leaving.
constexpr size_t kPooledBlocks = 64 + 3 * 9 + 64;
constexpr int kBurstZ = 102;
constexpr int kBombBurstZ = 104;
constexpr int kRewardZ = 199;
constexpr int kScoreTextZ = 200;
constexpr float kGrayFadeSeconds = 0.4f;
constexpr float kColourWaveStepSeconds = 0.03f;

// A file name on the stack: bursts are made by the dozen every move.
struct Numbered {
  char text[64];
  Numbered(const char* format, int n) { std::snprintf(text, sizeof text, format, n); }
  operator std::string_view() const { return text; }  // NOLINT: used where a name is
};

Numbered numbered(const char* format, int n) { return Numbered(format, n); }

void addParticles(eng::Node* parent, std::string_view file, const eng::Vec2& at, int z) {
  eng::ParticleSystem* particles = eng::ParticleSystem::createPooled(file);
  if (!particles) return;  // the engine logged it; the rest of the effect still plays
  particles->setAutoRemoveOnFinish(true);
  particles->setPosition(at);
  parent->addChild(particles, z);
}

constexpr const char* kScoreFonts[] = {"fonts/clear_add_score1.fnt", "fonts/clear_add_score2.fnt",
                                       "fonts/clear_add_score3.fnt"};
constexpr int kPooledScoreTexts = 2;  // per font: a text is gone 1.7 s after it appears

const char* scoreFontFor(int lines) {
  if (lines <= 2) return kScoreFonts[0];
  if (lines == 3) return kScoreFonts[1];
  return kScoreFonts[2];
}

// Never destroyed: texts outliving the program's end would reach a director that is already gone.
eng::ReusePool<eng::Label>& scoreTexts() {
  static auto* texts = new eng::ReusePool<eng::Label>();
  return *texts;
}

eng::Label* makeScoreText(const char* font, const std::string& text) {
  return scoreTexts().keep(eng::Label::createWithBMFont(font, text));
}

// A score text of `font`: one that has risen, faded and removed itself when there is one, reset as new;
// every clear shows one.
eng::Label* scoreText(const char* font, const std::string& text) {
  eng::Label* label = scoreTexts().takeFree([font](const eng::Label& held) { return held.getFontFile() == font; });
  if (!label) return makeScoreText(font, text);
  label->setString(text);
  return label;
}

// A start point from which a pop-up of `size`, anchored at the middle of its bottom edge, stays whole inside
// `area` through its whole animation, preferring the right and top edges when it cannot fit.
eng::Vec2 keptInside(float x, float y, const eng::Size& size, const eng::Rect& area) {
  const float halfWidth = 0.5f * Reward::kOvershoot * size.width;
  const float reach = std::max(Reward::kOvershoot * size.height, size.height + Reward::kRise);
  x = std::max(std::min(x, area.getMaxX() - halfWidth), area.getMinX() + halfWidth);
  y = std::max(std::min(y, area.getMaxY() - reach), area.getMinY());
  return eng::Vec2(x, y);
}

void setMarkersVisible(eng::Node* gird, bool visible) {
  for (const char* name : {"star", "bomb"}) {
    if (eng::Node* marker = gird->getChildByName(name)) marker->setVisible(visible);
  }
}

}  // namespace

// A line takes the square off before its burst, a blast bursts first: they only differ within one frame.
void GameBoard::playRemoveGirdEffect(eng::Sprite* gird, float delay, bool byBlast) {
  if (!gird) return;
  const eng::Vec2 centre = gird->getPosition();
  const int fileNum = gird->getTag();
  const bool hadBomb = gird->getChildByName("bomb") != nullptr;
  if (delay <= 0) {
    eng::RefPtr<eng::Sprite> held(gird);
    finishRemoval(gird, centre, fileNum, hadBomb, byBlast);
    return;
  }
  const size_t slot = freeRemovalSlot();
  eng::Action* waiting =
      eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this, slot] { finishRemoval(slot); }));
  pendingRemovals[slot] = PendingRemoval{waiting, gird, centre, fileNum, hadBomb, byBlast};
  runAction(waiting);
}

// A slot whose delay nobody runs any more (done, or stopped with the board's actions) is free again.
size_t GameBoard::freeRemovalSlot() {
  for (size_t i = 0; i < pendingRemovals.size(); ++i) {
    const eng::RefPtr<eng::Action>& waiting = pendingRemovals[i].waiting;
    if (!waiting || waiting->getReferenceCount() == 1) return i;
  }
  pendingRemovals.emplace_back();
  return pendingRemovals.size() - 1;
}

void GameBoard::finishRemoval(size_t slot) {
  if (slot >= pendingRemovals.size() || !pendingRemovals[slot].gird) return;
  PendingRemoval removal = std::move(pendingRemovals[slot]);
  pendingRemovals[slot] = PendingRemoval{};
  finishRemoval(removal.gird.get(), removal.centre, removal.fileNum, removal.hadBomb, removal.byBlast);
}

void GameBoard::finishRemoval(eng::Sprite* gird, const eng::Vec2& centre, int fileNum, bool hadBomb, bool byBlast) {
  if (byBlast) playBurstEffect(centre, fileNum, hadBomb);
  gird->removeFromParent();
  if (!byBlast) playBurstEffect(centre, fileNum, hadBomb);
}

void GameBoard::preloadEffects() {
  for (int fileNum = 1; fileNum <= kBlockColourCount; ++fileNum) {
    eng::ParticleSystem::preload(numbered(kGlowFormat, fileNum));
    eng::ParticleSystem::preload(numbered(kFallFormat, fileNum));
  }
  for (int i = 1; i <= kBombBurstCount; ++i)
    eng::ParticleSystem::preload(numbered(kBombFormat, i));
  eng::ParticleSystem::preload(kFogFile);
  for (const char* file : kStarTrailFiles) eng::ParticleSystem::preload(file);
  eng::ParticleSystem::preparePool(kPooledBursts);
  Cell::prepareBlockPool(kPooledBlocks);
  // Room for the longest score text a move makes.
  for (const char* font : kScoreFonts)
    for (int i = 0; i < kPooledScoreTexts; ++i) makeScoreText(font, "+000000");
}

void GameBoard::playBurstEffect(const eng::Vec2& centre, int fileNum, bool hadBomb) {
  if (hadBomb) {
    Audio::getInstance()->playEffect("audio/bomb.mp3");
    for (int i = 1; i <= kBombBurstCount; ++i)
      addParticles(this, numbered(kBombFormat, i), centre, kBombBurstZ);
  }
  addParticles(this, kFogFile, centre, kBurstZ);
  addParticles(this, numbered(kGlowFormat, fileNum), centre, kBurstZ);
  addParticles(this, numbered(kFallFormat, fileNum), centre, kBurstZ);
}

// The window below the head-up display, in the space of the board's parent (where the pop-ups go).
eng::Rect GameBoard::popUpArea() const {
  const eng::Size window = eng::Director::shared().getWinSize();
  float top = window.height;
  const GameLayer* layer = getGameLayer();
  const ItemLayer* display = layer ? layer->getItemLayer() : nullptr;
  if (display && display->getParent() == getParent()) {
    top = std::min(top, display->getLowestEdge());
  }
  return eng::Rect(0, 0, window.width, std::max(top, 0.0f));
}

void GameBoard::playScoreEffect(int lines, int points, int x, int y, bool delayed, bool unused) {
  eng::Node* parent = getParent();
  if (!parent) return;
  eng::Label* text = scoreText(scoreFontFor(lines), "+" + std::to_string(points));
  if (!text) return;
  text->setAnchorPoint(eng::Vec2(0.5f, 0));
  // Kept whole inside the window as the praise pop-up is: a text over an edge column loses no digit.
  text->setPosition(keptInside(static_cast<float>(x), static_cast<float>(y), text->getContentSize(), popUpArea()));
  text->setScale(0);
  parent->addChild(text, kScoreTextZ);
  text->runAction(eng::Sequence::create(eng::DelayTime::create(delayed ? 0.3f : 0), Reward::riseAndFade()));
}

// The pop-up is kept whole inside the window, preferring its right and top edges when it cannot fit.
void GameBoard::playRewardEffect(int lines, float x, float y) {
  eng::Node* parent = getParent();
  if (!parent) return;
  Reward* reward = Reward::create(lines);
  if (!reward) return;
  reward->setAnchorPoint(eng::Vec2(0.5f, 0));
  reward->setScale(0);
  reward->setPosition(keptInside(x, y, reward->getContentSize(), popUpArea()));
  parent->addChild(reward, kRewardZ);
  reward->play();
}

void GameBoard::playStarTrails(eng::Node* tray, const eng::Vec2& start, const eng::BezierConfig& path,
                               float seconds, float degrees, float delay) {
  for (const char* file : kStarTrailFiles) {
    eng::ParticleSystem* trail = eng::ParticleSystem::create(file);
    if (!trail) continue;
    trail->setPosition(start);
    tray->addChild(trail);
    trail->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0, 0), eng::DelayTime::create(delay), eng::ScaleTo::create(0, 1),
        eng::Spawn::create(eng::BezierTo::create(seconds, path), eng::RotateBy::create(seconds, degrees)),
        eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.5f, 0.2f), eng::RemoveSelf::create()));
  }
}

// Each square turns grey at its own random moment within the first second, its colour fading off on top.
void GameBoard::playGrayAni() {
  static const std::string grayFrame = "game_block_gray.png";
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      eng::Sprite* gird = boardGirds[row][col];
      if (!gird) continue;
      setMarkersVisible(gird, false);
      const int fileNum = gird->getTag();
      gird->setSpriteFrame(grayFrame);
      eng::Sprite* colour = eng::Sprite::createWithSpriteFrameName(Cell::blockFrameName(fileNum));
      colour->setTag(fileNum);
      colour->setPosition(gird->getContentSize().width / 2, gird->getContentSize().height / 2);
      gird->addChild(colour);
      // A draw for looks only: the grey-out must not change the pieces dealt after a continue.
      const float wait = static_cast<float>(static_cast<double>(eng::looksRandomU32()) / 4294967296.0);
      colour->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeOut::create(kGrayFadeSeconds),
                                              eng::RemoveSelf::create()));
    }
  }
}

// The colour comes back in a diagonal wave from the top-left square.
void GameBoard::playNormalAni() {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      eng::Sprite* gird = boardGirds[row][col];
      if (!gird) continue;
      setMarkersVisible(gird, true);
      const float wait = static_cast<float>(kRows - 1 - row + col) * kColourWaveStepSeconds;
      gird->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                            eng::CallFuncN::create([this](eng::Node* node) { normalFinish(node); })));
    }
  }
}

// A square whose colour frame is missing stays grey rather than turning blank.
void GameBoard::normalFinish(eng::Node* node) {
  auto* gird = dynamic_cast<eng::Sprite*>(node);
  if (!gird) return;
  const int fileNum = gird->getTag();
  if (fileNum < 1 || fileNum > 7) return;
  const std::string frame = Cell::blockFrameName(fileNum);
  if (eng::SpriteFrameCache::shared().hasSpriteFrame(frame)) gird->setSpriteFrame(frame);
}
