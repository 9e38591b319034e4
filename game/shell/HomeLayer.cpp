// Home screen layout, its decorations' endless animations, the buttons and the back key.
#include "game/shell/HomeLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/GameCenterPlatform.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/Audio.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/PlayMoreDialog.h"
#include "game/shell/StatsLayer.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SettingsLayer.h"
#include "game/state/GameData.h"

namespace {

constexpr float kLogoY = 0.76f;
constexpr const char* kStarImage = "img/loading/loading_star.png";
constexpr float kShineStart = -250;
constexpr float kShineEnd = 250;
// Length of one whole sweep round in seconds, waits included. makeShineSweeps fills up whatever
// the first wait and the sweep leave over.
constexpr float kShineCycle = 5.5f;
constexpr float kShineSweep = 0.5f;
constexpr float kMoreX = 0.9f;
constexpr float kMoreY = 0.94f;
constexpr float kSettingsX = 0.1f;  // the other top corner

// One star's place relative to the logo's centre, and the seconds it stays dark before and after
// its two seconds of light. The third star waits 2, lights up for 1, goes out for 1 and waits 3,
// which makes 7.
struct TwinkleStar {
  eng::Vec2 offset;
  float waitBefore;
  float waitAfter;
};

// Every star's cycle lasts 7 s; the waits only shift where in it the star lights up.
constexpr TwinkleStar kTwinkleStars[] = {
    {{-217, 10}, 0, 5},    {{-181, 116}, 0.3f, 4.7f}, {{-76, 103}, 2, 3},     {{81, 102}, 3.2f, 1.8f},
    {{134, 121}, 4.3f, 0.7f}, {{122, 9}, 3.5f, 1.5f},  {{200, 19}, 4.6f, 0.4f},
};

// What differs between the mode buttons: the event reported when the mode is opened, the button's
// height as a fraction of the window, and the caption picture with its height on the button.
struct ModeInfo {
  const char* event;
  float y;
  const char* icon;
  float iconY;
};

// Indexed directly by the GAMEMODE value, so the rows must stay in the order of the enum.
constexpr ModeInfo kModes[3] = {
    {"game_classic", 0.53f, "game_classic.png", 0.53f},
    {"game_survival", 0.42f, "game_arcade.png", 0.53f},
    {"game_bomb", 0.31f, "game_bomb.png", 0.51f},
};

eng::ActionInterval* forever(eng::ActionInterval* action) { return eng::RepeatForever::create(action); }

// Each mode has its own flag for a saved game. A value outside the three modes counts as having
// none, which makes modeBtn_callBack start afresh.
bool savedGameWaiting(const GameData& data, GAMEMODE mode) {
  switch (mode) {
    case GAMEMODE_CLASSIC: return data.getIsNeedTipLoadGameInfo();
    case GAMEMODE_SURVIVAL: return data.getIsNeedTipLoadStairGameInfo();
    case GAMEMODE_BOMB: return data.getIsNeedTipLoadBombGameInfo();
  }
  return false;
}

}  // namespace

HomeLayer* HomeLayer::create() { return eng::createAutoreleased<HomeLayer>(); }

bool HomeLayer::init() {
  if (!BasicLayer::init()) return false;
  initData();
  initView();
  CPlatformDelegate::getInstance()->setEnableShake(true);
  return true;
}

// The decorations repeat for ever, so nothing of them may keep running once the screen is gone.
HomeLayer::~HomeLayer() { stopSubtreeActions(this); }

void HomeLayer::initData() {
  auto* keys = eng::EventListenerKeyboard::create();
  if (keys) {
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    // The handler captures this, so the listener is registered against this node and not with a
    // fixed priority of its own.
    eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
  }
  GameData* data = GameData::getInstance();
  if (data->getIsFirstIn()) data->setIsFirstIn(false);
}

// The order matters: starNode must exist before the stars are added to it, and the mode buttons
// must come before the bottom bar, which takes its size from the classic button.
void HomeLayer::initView() {
  addWindowBackground();
  addLogoGlow();
  if (auto* logo = eng::Sprite::create("img/loading/sprite_logo.png")) {
    logo->setPosition(perVec2(0.5f, kLogoY));
    addChild(logo, 2);
  }
  starNode = eng::Node::create();
  starNode->setPosition(perVec2(0.5f, kLogoY));
  addChild(starNode, 2);
  addTwinklingStars();
  addShootingStars();
  addModeButtons();
  addBottomBar();
  makeShineSweeps();
}

void HomeLayer::addLogoGlow() {
  glowNode = eng::Node::create();
  glowNode->setPosition(perVec2(0.5f, kLogoY));
  addChild(glowNode);
  const std::pair<const char*, eng::Vec2> glows[] = {{"logo_glow_left.png", {-278, 0}},
                                                     {"logo_glow_top.png", {-4, 175}},
                                                     {"logo_glow_bottom.png", {-4, -165}},
                                                     {"logo_glow_right.png", {275, 0}}};
  for (const auto& [frame, offset] : glows) {
    auto* glow = eng::Sprite::createWithSpriteFrameName(frame);
    glow->setPosition(offset);
    glow->setOpacity(0);
    glowNode->addChild(glow);
    // One round takes 1 + 1 + 2 = 4 seconds. All four glows start together with equal times, so
    // they pulse as one.
    glow->runAction(forever(eng::Sequence::create(eng::FadeIn::create(1), eng::FadeOut::create(1),
                                                  eng::DelayTime::create(2))));
  }
}

void HomeLayer::addTwinklingStars() {
  for (const TwinkleStar& info : kTwinkleStars) {
    auto* star = eng::Sprite::create(kStarImage);
    if (!star) continue;
    star->setPosition(info.offset);
    star->setScale(0);
    star->setOpacity(0);
    starNode->addChild(star);
    // Half a turn while lighting up and half while going out make a full turn, so each round
    // begins at the same angle.
    auto* lightUp = eng::Spawn::create(eng::FadeIn::create(1), eng::ScaleTo::create(1, 0.8f),
                                       eng::RotateBy::create(1, 180));
    auto* goOut = eng::Spawn::create(eng::FadeOut::create(1), eng::ScaleTo::create(1, 0),
                                     eng::RotateBy::create(1, 180));
    star->runAction(forever(eng::Sequence::create(eng::DelayTime::create(info.waitBefore), lightUp, goOut,
                                                  eng::DelayTime::create(info.waitAfter))));
  }
}

// Two stars that streak across the logo now and then, spinning all the while.
void HomeLayer::addShootingStars() {
  // One flight lasts 1 + 0.3 + 1.1 + 0.8 + 3.8 = 7 seconds, the same as the twinkling stars'
  // cycle, so the pattern over the logo repeats as a whole.
  if (auto* star = eng::Sprite::create(kStarImage)) {
    const eng::Vec2 home(-145, 3);
    star->setScale(0.6f);
    star->setOpacity(0);
    star->setPosition(home);
    starNode->addChild(star);
    eng::BezierConfig curve{eng::Vec2(-100, 3), eng::Vec2(-133, -83), eng::Vec2(-81, -86)};
    // The fade waits 0.5 s and takes 0.3 s, ending exactly with the 0.8 s move. The star is
    // therefore invisible during the long way back home.
    auto* flyOut = eng::Spawn::create(
        eng::MoveTo::create(0.8f, eng::Vec2(2, 12)),
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::FadeOut::create(0.3f)));
    // The spin is an action of its own because its 3.2 s round doesn't fit the flight's 7 s;
    // inside the sequence it would stop and start with the legs.
    star->runAction(forever(eng::RotateBy::create(3.2f, 1080)));
    star->runAction(forever(eng::Sequence::create(
        eng::DelayTime::create(1), eng::Spawn::create(eng::FadeIn::create(0.3f), eng::MoveTo::create(0.3f, eng::Vec2(-115, 3))),
        eng::BezierTo::create(1.1f, curve), flyOut, eng::MoveTo::create(3.8f, home))));
  }
  if (auto* star = eng::Sprite::create(kStarImage)) {
    const eng::Vec2 home(18, 13);
    star->setScale(0.6f);
    star->setOpacity(0);
    star->setPosition(home);
    starNode->addChild(star);
    star->runAction(forever(eng::RotateBy::create(4.2f, 1440)));
    // Again 7 seconds: 3.2 + 0.8 + 0.2 + 2.8. The spawn counts as 0.8 because it lasts as long as
    // its longer part, the move.
    star->runAction(forever(eng::Sequence::create(
        eng::DelayTime::create(3.2f),
        eng::Spawn::create(eng::FadeIn::create(0.5f), eng::MoveTo::create(0.8f, eng::Vec2(83, 8))),
        eng::FadeOut::create(0.2f), eng::MoveTo::create(2.8f, home))));
  }
}

void HomeLayer::addModeButtons() {
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    const ModeInfo& info = kModes[mode];
    modeButtons[mode] = addModeButton(mode, info.y, info.icon, info.iconY);
    if (modeButtons[mode]) modeButtons[mode]->setControlId(std::string("home.") + modeName(mode));
  }
  // A glow pointer stays null when its button or one of its frames is missing, and startShines
  // passes over it.
  if (modeButtons[GAMEMODE_CLASSIC]) classicGlow = addShine(modeButtons[GAMEMODE_CLASSIC]);
  if (modeButtons[GAMEMODE_SURVIVAL]) survivalGlow = addShine(modeButtons[GAMEMODE_SURVIVAL]);
  if (modeButtons[GAMEMODE_BOMB]) bombGlow = addShine(modeButtons[GAMEMODE_BOMB]);
}

// Returns null when the button can't be made; callers keep that null in modeButtons and test it
// before each use. The mode is captured by value, so the callback doesn't depend on the caller's
// loop variable.
MySprite* HomeLayer::addModeButton(GAMEMODE mode, float y, const char* icon, float iconY) {
  MySprite* button = MySprite::createWithSpriteFrameName(
      "common_btn_play.png", [this, mode](eng::Node*) { modeBtn_callBack(mode); }, Grow);
  if (!button) return nullptr;
  button->setPosition(perVec2(0.5f, y));
  button->setIcon(icon, 0.5f, iconY);
  addChild(button);
  return button;
}

// A strip of light that sweeps across the button, clipped to the button's face.
eng::Scale9Sprite* HomeLayer::addShine(MySprite* button) {
  auto* mask = eng::Scale9Sprite::createWithSpriteFrameName("result_record_mask.png", eng::Rect(2, 2, 2, 2));
  auto* clip = eng::ClippingNode::create(mask);
  auto* shine = eng::Scale9Sprite::createWithSpriteFrameName("common_glow.png", eng::Rect(40, 39, 2, 2));
  // Checked once for all three nodes, before any of them is touched or attached to the button.
  if (!mask || !clip || !shine) return nullptr;
  mask->setPreferredSize(eng::Size(378, 78));
  mask->setPosition(-2, 2);
  clip->setInverted(false);
  clip->setAlphaThreshold(0);
  clip->setStencilIsRectangle(true);  // the veil frame is a plain opaque fill
  // The centre of the button in the button's own space, since the clip becomes its child. The mask
  // and the strip are then placed relative to that centre.
  clip->setPosition(perVec2(0.5f, 0.5f, button));
  shine->setPreferredSize(eng::Size(100, 136));
  shine->setRotation(20);
  // Parked at the left end, where each sweep begins, until startShines sets it going.
  shine->setPosition(kShineStart, 0);
  clip->addChild(shine);
  // The strip hangs under the clip and the clip under the button, so the light moves and scales
  // along with the button.
  button->addChild(clip);
  return shine;
}

void HomeLayer::addBottomBar() {
  bottomBar = eng::Node::create();
  bottomBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // Gives the bar the width of a mode button, so the fractions 0.07, 0.5 and 0.93 below line the
  // small buttons up beneath the column of modes.
  if (MySprite* classic = modeButtons[GAMEMODE_CLASSIC]) bottomBar->setContentSize(classic->getContentSize());
  bottomBar->setPosition(perVec2(0.5f, 0.17f));
  addChild(bottomBar);

  // Makes one round button at fraction x of the bar's width. It gives null when the frame is
  // missing, and the other buttons are still built.
  auto smallButton = [this](const char* icon, float x, MySprite::Callback callback) -> MySprite* {
    MySprite* button = MySprite::createWithSpriteFrameName("common_btn_bg.png", callback, Grow);
    if (!button) return nullptr;
    button->setIcon(icon, 0.5f, 0.55f);
    button->setPosition(perVec2(x, 0.5f, bottomBar));
    bottomBar->addChild(button);
    return button;
  };
  // The music switch alone decides which icon is shown; sound_callBack sets music and effects
  // together, so one of them can stand for both.
  const bool soundOn = Audio::getInstance()->getMusicCanPlay();
  soundBtn = smallButton(soundOn ? "main_btn_sound_on.png" : "main_btn_sound_off.png", 0.07f,
                         [this](eng::Node*) { sound_callBack(); });
  if (soundBtn) showSoundState(soundOn);
  rateBtn = smallButton("main_btn_rate.png", 0.5f, [this](eng::Node*) { rate_callBack(); });
  rankBtn = smallButton("main_btn_rank.png", 0.93f, [this](eng::Node*) { rank_callBack(); });
  addMoreButton();
  addSettingsButton();
  // Ids are given here in one go, after creation, skipping buttons that failed. The two corner
  // buttons set their own ids.
  for (auto [button, id] : {std::pair{soundBtn, "home.sound"}, {rateBtn, "home.rate"}, {rankBtn, "home.rank"}}) {
    if (button) button->setControlId(id);
  }
}

// The extras (practice, the day's puzzle, statistics) in the bottom bar's style, alone in the top corner so
// the bar keeps its three buttons.
void HomeLayer::addMoreButton() {
  moreBtn = MySprite::createWithSpriteFrameName("common_btn_bg.png", [this](eng::Node*) { more_callBack(); }, Grow);
  if (!moreBtn) return;
  moreBtn->setIcon("main_btn_more.png", 0.5f, 0.55f);
  moreBtn->setPosition(perVec2(kMoreX, kMoreY));
  moreBtn->setControlId("home.more");
  addChild(moreBtn, 3);
}

void HomeLayer::addSettingsButton() {
  settingsBtn =
      MySprite::createWithSpriteFrameName("common_btn_bg.png", [this](eng::Node*) { settings_callBack(); }, Grow);
  if (!settingsBtn) return;
  settingsBtn->setIcon("main_btn_settings.png", 0.5f, 0.55f);
  settingsBtn->setPosition(perVec2(kSettingsX, kMoreY));
  settingsBtn->setControlId("home.settings");
  addChild(settingsBtn, 3);
}

// The dialog may have switched the sound: the button shows what it is now.
void HomeLayer::settings_callBack() {
  // The callback captures this, so it may only run while the home screen is alive. It refreshes
  // the captions as well as the sound button, because the language may have changed too.
  SettingsLayer::open(this, false, [this] {
    refreshSoundButton();
    refreshModeCaptions();
  });
}

// The captions are pictures of the language's words: taken again from the frames of the language now on.
void HomeLayer::refreshModeCaptions() {
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    if (modeButtons[mode]) modeButtons[mode]->setIcon(kModes[mode].icon, 0.5f, kModes[mode].iconY);
  }
}

// Reads the state from Audio and not from the button's tag, which still holds the value from
// before the change.
void HomeLayer::refreshSoundButton() {
  if (!soundBtn) return;
  const bool on = Audio::getInstance()->getMusicCanPlay();
  soundBtn->setIcon(on ? "main_btn_sound_on.png" : "main_btn_sound_off.png", 0.5f, 0.55f);
  showSoundState(on);
}

void HomeLayer::more_callBack() {
  // A second press while the dialog is open does nothing, so copies can't pile up.
  if (getChildByName(PlayMoreDialog::kName)) return;
  PlayMoreDialog* dialog = PlayMoreDialog::create();
  if (!dialog) return;
  // This name is what the check above and the back key in onKeyReleased look for.
  dialog->setName(PlayMoreDialog::kName);
  addChild(dialog, kMoreDialogZ);
}

// Runs on every entry, not just the first, so the sweeps begin anew whenever the screen comes
// back.
void HomeLayer::onEnter() {
  BasicLayer::onEnter();
  startShines();
}

// The three sweeps share one cycle and only their first wait differs, so they stay 0.1 s apart for ever.
void HomeLayer::makeShineSweeps() {
  for (int i = 0; i < 3; ++i) {
    const float wait = 1.0f + 0.1f * float(i);
    // Each round first puts the strip back at the left, because the move leaves it at the right
    // end. The first button waits 1.0, sweeps 0.5 and rests 4.0; the third waits 1.2, sweeps 0.5
    // and rests 3.8. Both add up to 5.5.
    shineSweeps[i] = forever(eng::Sequence::create(
        eng::CallFuncN::create([](eng::Node* node) { node->setPosition(kShineStart, 0); }),
        eng::DelayTime::create(wait), eng::MoveTo::create(kShineSweep, eng::Vec2(kShineEnd, 0)),
        eng::DelayTime::create(kShineCycle - wait - kShineSweep)));
  }
}

void HomeLayer::startShines() {
  // Same order as shineSweeps, so the classic button gets the shortest first wait and the light
  // runs from the top button down.
  eng::Scale9Sprite* shines[] = {classicGlow, survivalGlow, bombGlow};
  for (int i = 0; i < 3; ++i) {
    eng::Scale9Sprite* shine = shines[i];
    if (!shine || !shineSweeps[i]) continue;
    // The same stored action object is run again on each entry, so its earlier run has to be
    // stopped first. The sequence begins by resetting the position, so a sweep cut off halfway
    // does no harm.
    shine->stopAllActions();
    shine->runAction(shineSweeps[i].get());
  }
}

// The choice between new and saved game travels through GameData, as replaceScene is given only
// the scene's name. It must be stored before the switch.
void HomeLayer::resumeGame(bool startNew) {
  GameData::getInstance()->setIsStartNewGame(startNew);
  SceneManager::getInstance()->replaceScene("GameLayer");
}

// Resumes when the mode has a saved game waiting and starts a new one otherwise. The flag is
// inverted because resumeGame asks whether to start new.
void HomeLayer::modeBtn_callBack(GAMEMODE mode) {
  openMode(mode);
  resumeGame(!savedGameWaiting(*GameData::getInstance(), mode));
}

// The steps common to resuming and starting anew; the caller follows with resumeGame. The mode
// must be one of the three, since it indexes kModes unchecked. startNormal is called so that a
// variant chosen earlier does not carry over into a game opened from here.
void HomeLayer::openMode(GAMEMODE mode) {
  CPlatformDelegate::getInstance()->doEventByName(kModes[mode].event);
  GameData* data = GameData::getInstance();
  data->setCurScoreNum(0);
  data->setGameMode(mode);
  PlayVariant::shared().startNormal();
}

// The same test the mode button uses, so a caller can tell beforehand whether a press would
// resume.
bool HomeLayer::hasSavedGame(GAMEMODE mode) const { return savedGameWaiting(*GameData::getInstance(), mode); }

// Starts from the beginning even when a saved game is waiting, unlike the mode button.
void HomeLayer::startNewGame(GAMEMODE mode) {
  openMode(mode);
  resumeGame(true);
}

void HomeLayer::sound_callBack() {
  if (!soundBtn) return;
  // The button's tag holds the state now shown: kSoundOnTag means on, so a press turns sound off,
  // and any other tag means off, so a press turns it on. showSoundState then writes the new tag
  // for the next press.
  const bool turnOn = soundBtn->getTag() != kSoundOnTag;
  Audio* audio = Audio::getInstance();
  audio->setMusicCanPlay(turnOn);
  audio->setSoundCanPlay(turnOn);
  soundBtn->setIcon(turnOn ? "main_btn_sound_on.png" : "main_btn_sound_off.png", 0.5f, 0.55f);
  showSoundState(turnOn);
}

// Switching sound off stays silent; switching it on clicks even though sound was off a moment ago.
void HomeLayer::showSoundState(bool on) {
  // Needs a non-null soundBtn, which the callers check. The tag written here is what
  // sound_callBack reads, so icon and tag must be changed together.
  soundBtn->setTag(on ? kSoundOnTag : 0);
  soundBtn->setAudioHideForcily(on);
  soundBtn->setAudioShowForcily(!on);
}

void HomeLayer::rate_callBack() {
  NewRateDialog* dialog = NewRateDialog::create(false);
  if (!dialog) return;
  // onKeyReleased finds the dialog by this name to close it.
  dialog->setName("rate_dialog");
  addChild(dialog, kRateDialogZ);
}

void HomeLayer::rank_callBack() { GameCenterPlatform::getInstance()->showLeaderboard(""); }

// Each press of back does one thing: it closes the first dialog found, in the order rating,
// statistics, extras, exit, or opens the exit dialog when none of them is there. Other keys pass
// through untouched.
void HomeLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
  if (key != eng::KeyCode::BACK) return;
  // Stopped before anything is closed, so the same press can't also reach listeners further down.
  if (event) event->stopPropagation();
  if (eng::Node* rate = getChildByName("rate_dialog")) {
    rate->removeFromParent();
    return;
  }
  // The statistics page lies over the extras dialog; back closes the top one.
  for (const char* name : {StatsLayer::kName, PlayMoreDialog::kName}) {
    if (eng::Node* dialog = getChildByName(name)) {
      dialog->removeFromParent();
      return;
    }
  }
  // Back on the exit dialog answers it: no, stay.
  if (eng::Node* exit = getChildByName("exit_dialog")) {
    exit->removeFromParent();
    return;
  }
  ExitDialog* dialog = ExitDialog::create();
  if (!dialog) return;
  dialog->setName("exit_dialog");
  addChild(dialog, kExitDialogZ);
}

// Null when the strip could not be built, or for a value outside the three modes.
eng::Scale9Sprite* HomeLayer::getShine(GAMEMODE mode) const {
  switch (mode) {
    case GAMEMODE_CLASSIC: return classicGlow;
    case GAMEMODE_SURVIVAL: return survivalGlow;
    case GAMEMODE_BOMB: return bombGlow;
  }
  return nullptr;
}

MySprite* HomeLayer::getModeButton(GAMEMODE mode) const {
  // The range check keeps a stray value from reading outside the array; a mode whose button could
  // not be made gives null as well.
  return mode >= GAMEMODE_CLASSIC && mode <= GAMEMODE_BOMB ? modeButtons[mode] : nullptr;
}
