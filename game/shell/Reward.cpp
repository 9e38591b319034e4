// The praise pop-up's kinds, pictures, sounds and animation.
#include "game/shell/Reward.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/SpriteFrame.h"
#include "game/shell/Audio.h"

namespace {

struct RewardKind {
  const char* frame;
  const char* sound;
};

// Indexed by REWARDMODE, so the rows follow GOOD, COOL, EXCELLENT; a new kind needs a row here and
// a wider range in isMode.
constexpr RewardKind kKinds[] = {
    {"game_good.png", "audio/good.mp3"},
    {"game_cool.png", "audio/great.mp3"},
    {"game_excellent.png", "audio/amazing.mp3"},
};

bool isMode(int value) { return value >= GOOD && value <= EXCELLENT; }

}  // namespace

Reward* Reward::create(REWARDMODE mode) {
  if (!isMode(mode)) {
    eng::log("Reward: no pop-up of kind %d", static_cast<int>(mode));
    return nullptr;
  }
  return eng::createAutoreleased<Reward>(mode);
}

Reward* Reward::create(int lines) {
  if (lines < 2) return nullptr;
  if (lines == 2) return create(GOOD);
  if (lines == 3) return create(COOL);
  return create(EXCELLENT);
}

// The table is indexed unchecked, so kind must already be in range, as create makes sure. A
// missing frame is logged and returns false before the sprite is set up.
bool Reward::init(REWARDMODE kind) {
  const char* frame = kKinds[kind].frame;
  if (!eng::SpriteFrameCache::shared().hasSpriteFrame(frame)) {
    eng::log("Reward: frame %s is missing", frame);
    return false;
  }
  if (!eng::Sprite::initWithSpriteFrameName(frame)) return false;
  mode = kind;
  return true;
}

void Reward::play() {
  Audio::getInstance()->playEffect(kKinds[mode].sound);
  runAction(riseAndFade());
}

// Runs 0.5 + 0.4 + 0.8 = 1.7 s: the pop, a rise of 20, then the remaining 40 of kRise while
// fading. RemoveSelf comes last, so the node leaves its parent without the caller's help.
eng::FiniteTimeAction* Reward::riseAndFade() {
  constexpr float kFirstRise = 20;
  return eng::Sequence::create(
      eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1)), eng::MoveBy::create(0.4f, eng::Vec2(0, kFirstRise)),
      eng::Spawn::create(eng::MoveBy::create(0.8f, eng::Vec2(0, kRise - kFirstRise)), eng::FadeOut::create(0.8f)),
      eng::RemoveSelf::create());
}
