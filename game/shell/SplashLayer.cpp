// Loading screen layout, the seven asynchronous page loads and what follows the last one.
#include "game/shell/SplashLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/text/BitmapFont.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/journal/ReplayPlayer.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"

namespace {

// Shows a progress bar while the texture pages load, then prepares the shared resources and opens
// the home screen. Entering the scene requests every page once; each completion advances the bar,
// and the last one runs finishLoading. There the sprite frames are registered from the loaded
// pages before the next screen is built, because its sprites look frames up by name. A picture
// missing from the loading screen itself is left out without stopping the loading.
constexpr const char* kPages[SplashLayer::kTextureCount] = {
    "img/main.png", "img/gameover.png", "img/common.png", "img/game.png",
    "img/result.png", "img/reward.png", "img/languageEn.png"};

// Sheet and page, in the order their frames are registered.
constexpr const char* kSheets[SplashLayer::kTextureCount][2] = {
    {"img/common.plist", "img/common.png"}, {"img/main.plist", "img/main.png"},
    {"img/game.plist", "img/game.png"},     {"img/result.plist", "img/result.png"},
    {"img/reward.plist", "img/reward.png"}, {"img/languageEn.plist", "img/languageEn.png"},
    {"img/gameover.plist", "img/gameover.png"}};

constexpr const char* kEffects[] = {
    "audio/btn.mp3",        "audio/erase.mp3",   "audio/newRecord.mp3",        "audio/over.mp3",
    "audio/put1.mp3",       "audio/put2.mp3",    "audio/appear.mp3",           "audio/good.mp3",
    "audio/great.mp3",      "audio/amazing.mp3", "audio/result_add_score.mp3", "audio/start_game.mp3",
    "audio/revive.mp3",     "audio/star_1.mp3",  "audio/star_2.mp3",           "audio/star_3.mp3",
    "audio/star_4.mp3",     "audio/star_5.mp3",  "audio/star_enough.mp3",      "audio/useRotate.mp3",
    "audio/bomb.mp3"};

// Every bitmap font a screen shows: read here with its pages, no screen decodes an image as it appears.
constexpr const char* kFonts[] = {"fonts/clear_add_score1.fnt", "fonts/clear_add_score2.fnt",
                                  "fonts/clear_add_score3.fnt", "fonts/fnt_add_score.fnt",
                                  "fonts/fnt_best_score.fnt",   "fonts/fnt_rotate_count.fnt"};

constexpr float kGlowY = 0.502f;
constexpr float kDotGap = 10;

}  // namespace

SplashLayer* SplashLayer::create() { return eng::createAutoreleased<SplashLayer>(); }

bool SplashLayer::init() {
  if (!BasicLayer::init()) return false;
  initView();
  return true;
}

// Pending page loads hold references to the layer, so this may run later than the moment it leaves
// the scene.
SplashLayer::~SplashLayer() { Audio::getInstance()->resumeBackgroundMusic(); }

void SplashLayer::initView() {
  addWindowBackground();
  if (auto* logo = eng::Sprite::create("img/loading/sprite_logo.png")) {
    logo->setPosition(perVec2(0.5f, 0.71f));
    addChild(logo, 2);
  }
  addProgressBar();
  addCaption();
}

void SplashLayer::addProgressBar() {
  if (auto* frame = eng::Scale9Sprite::create("img/loading/loading_bg.png", eng::Rect(26, 36, 1, 1))) {
    frame->setPreferredSize(eng::Size(564, 75));
    frame->setPosition(perVec2(0.5f, 0.32f));
    addChild(frame);
  }
  progressBar = eng::ProgressTimer::create(eng::Sprite::create("img/loading/loading_bar.png"));
  if (progressBar) {
    progressBar->setType(eng::ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x only make the bar fill from left to
    // right at full height.
    progressBar->setMidpoint(eng::Vec2(0, 0));
    progressBar->setBarChangeRate(eng::Vec2(1, 0));
    progressBar->setPosition(perVec2(0.5f, 0.32f));
    progressBar->setPercentage(0);
    addChild(progressBar);
  }
  if (auto* shine = eng::Sprite::create("img/loading/loading_glow_bar.png")) {
    shine->setPosition(perVec2(0.5f, 0.297f));
    addChild(shine);
  }
  barGlow = eng::Sprite::create("img/loading/loading_glow.png");
  if (barGlow && progressBar) {
    barGlow->setPosition(perVec2(0, kGlowY, progressBar));
    barGlow->setVisible(false);
    progressBar->addChild(barGlow);
  } else {
    // barGlow is kept only when it hangs on a progress bar. loadedCallback relies on this: it
    // tests barGlow alone and then uses progressBar for the position.
    barGlow = nullptr;
  }
}

// "loading" followed by three still dots, centred as one group.
void SplashLayer::addCaption() {
  auto* group = eng::Node::create();
  auto* caption = eng::Sprite::create("img/loading/sprite_loading_text.png");
  if (!group || !caption) return;
  group->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  group->setPosition(perVec2(0.5f, 0.27f));
  caption->setAnchorPoint(eng::Vec2(0, 0.5f));
  caption->setPosition(0, 0);
  group->addChild(caption);
  const eng::Size captionSize = caption->getContentSize();
  float dotWidth = 0;
  for (int i = 0; i < 3; ++i) {
    auto* dot = eng::Sprite::create("img/loading/loading_point.png");
    if (!dot) continue;
    dotWidth = dot->getContentSize().width;
    dot->setAnchorPoint(eng::Vec2(0, 0.5f));
    // With a caption 100 wide and dots 6 wide, the dots start at 110, 126 and 142. The last one
    // ends at 148, which is the group width set below, so caption and dots are centred together.
    dot->setPosition(captionSize.width + kDotGap * float(i + 1) + float(i) * dotWidth, -0.1f * captionSize.height);
    group->addChild(dot);
    points.push_back(dot);
  }
  group->setContentSize(eng::Size(captionSize.width + 3 * (dotWidth + kDotGap), captionSize.height));
  addChild(group);
}

void SplashLayer::onEnter() {
  BasicLayer::onEnter();
  startLoading();
}

void SplashLayer::startLoading() {
  // onEnter can run more than once for a layer; a second round of requests would count pages
  // twice.
  if (loadingStarted) return;
  loadingStarted = true;
  // Completion is counted against kTextureCount, so the table must be filled to that size; a
  // shorter list would leave null paths at its end.
  for (const char* page : kPages) {
    // The completion keeps the layer alive; one that arrives after the layer left the scene is dropped.
    eng::RefPtr<SplashLayer> self(this);
    eng::TextureCache::shared().addImageAsync(page, [self](eng::Texture2D* texture) {
      if (self->isRunning()) self->loadedCallback(texture);
    });
  }
}

void SplashLayer::loadedCallback(eng::Texture2D* /*texture*/) {
  // Completions past the last page are ignored, so finishLoading runs once. The texture is not
  // examined: a null one advances the count like any other, and one bad page does not hold the
  // player on this screen.
  if (loadedCount >= kTextureCount) return;
  ++loadedCount;
  // After three of the seven pages the bar stands at about 43 percent.
  const float done = float(loadedCount) / float(kTextureCount);
  if (progressBar) progressBar->setPercentage(done * 100);
  if (barGlow) {
    barGlow->setVisible(true);
    // The glow is a child of the bar and is placed at the same fraction of its width, so it sits
    // on the moving edge of the fill.
    barGlow->setPosition(perVec2(done, kGlowY, progressBar));
  }
  if (loadedCount == kTextureCount) finishLoading();
}

void SplashLayer::finishLoading() {
  if (barGlow) barGlow->setVisible(false);
  registerSpriteFrames();
  preloadSounds();
  preloadFonts();
  GameBoard::preloadEffects();
  checkTime();
  // A game asked to be played back (--replay) goes straight to its screen.
  if (ReplayPlayer::hasQueued()) {
    ReplayPlayer::startQueued();
  } else {
    SceneManager::getInstance()->replaceScene("HomeLayer");
  }
  CPlatformDelegate* platform = CPlatformDelegate::getInstance();
  platform->startLoadBannerAd();
  platform->setBannerIsAtTop(false);
  platform->setBannerVisible(true);
  CAdsDelegate::getInstance()->startLoadAds();
}

// A page that did not load (or any page, headless) leaves its sheet's frames out; screens then show
// empty sprites for them.
void SplashLayer::registerSpriteFrames() {
  for (const auto& sheet : kSheets) {
    // Pages are found by their path, so each page in kSheets must also stand in kPages, spelled
    // the same way.
    eng::Texture2D* page = eng::TextureCache::shared().getTextureForKey(sheet[1]);
    if (!page) {
      eng::log("SplashLayer: page '%s' is not loaded; frames of '%s' left out", sheet[1], sheet[0]);
      continue;
    }
    eng::loadSpriteSheet(sheet[0], page);
  }
}

void SplashLayer::preloadSounds() {
  // The count is taken from the array itself, so an effect added to the list is loaded without
  // another change.
  Audio::getInstance()->loadEffects(kEffects, int(sizeof kEffects / sizeof kEffects[0]));
}

// Decoding a font's page is milliseconds of the frame that first shows it (the result screen's best score,
// the score text of a first big clear); here it costs the loading screen instead.
void SplashLayer::preloadFonts() {
  for (const char* file : kFonts) {
    if (std::shared_ptr<eng::BitmapFont> font = eng::BitmapFont::load(file)) {
      for (size_t page = 0; page < font->pageCount(); ++page) font->pageTexture(page);
    }
  }
}

void SplashLayer::checkTime() {
  const LocalDate today = GameData::todayLocalDate();
  GameData::getInstance()->checkNewDay(today.year, today.month, today.day);
}
