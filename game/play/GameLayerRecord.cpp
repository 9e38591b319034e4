// The game screen's new-best celebration: three particle bursts and the armature over the board, then a
// crown that flies up to the head-up display's score panel.
#include "game/play/GameLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "game/play/ItemLayer.h"
#include "game/practice/PlayVariant.h"

namespace {

constexpr const char* kParticleFiles[] = {"effect/particle_newBest1.plist", "effect/particle_newBest2.plist",
                                          "effect/particle_newBest3.plist"};
constexpr const char* kArmatureFile = "animation/NewBestAnimation/NewAnimation.ExportJson";
constexpr const char* kArmatureName = "NewAnimation";
constexpr float kBurstHeight = 0.3f;
constexpr float kCrownStartHeight = 0.445f;
constexpr float kCrownFlightSeconds = 0.5f;
constexpr float kCrownEndScale = 0.8f;
constexpr float kCrownEaseRate = 0.3f;

}  // namespace

// A point above the centre panel's middle, `heightFraction` of its height up.
eng::Vec2 GameLayer::celebrationPoint(float heightFraction) const {
  if (!centerBg) return perVec2(0.5f, 0.534f);
  return centerBg->getPosition() + eng::Vec2(0, heightFraction * centerBg->getContentSize().height);
}

void GameLayer::showRecordAni() {
  if (!PlayVariant::shared().keepsRecords()) return;  // their scores are no records
  const eng::Vec2 burst = celebrationPoint(kBurstHeight);
  for (const char* file : kParticleFiles) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (!particles) continue;  // logged by the engine; the celebration goes on without it
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(burst);
    addChild(particles, kCelebrationZ);
  }

  eng::Armature* armature = nullptr;
  if (eng::ArmatureDataManager::shared().addArmatureFileInfo(kArmatureFile)) {
    armature = eng::Armature::create(kArmatureName);
  }
  if (!armature || !armature->getAnimation()->play("appear")) {
    // Without the animation the crown still flies, so the new best is never left unmarked.
    eng::log("GameLayer: no new-best animation; showing the crown at once");
    showCrown();
    return;
  }
  armature->setPosition(burst);
  armature->getAnimation()->setMovementEventCallback(
      [this](eng::Armature* source, eng::MovementEventType type, const std::string& name) {
        movement_callback(source, type, name);
      });
  addChild(armature, kCelebrationZ);
}

void GameLayer::movement_callback(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
  if (!armature || type != eng::MovementEventType::COMPLETE) return;
  if (name == "appear") {
    showCrown();
    armature->getAnimation()->play("disappear");
  } else if (name == "disappear") {
    armature->removeFromParent();
  }
}

void GameLayer::showCrown() {
  ItemLayer* display = getItemLayer();
  if (!display || crown) return;
  crown = eng::Sprite::createWithSpriteFrameName("newbest_crown.png");
  if (!crown) return;
  crown->setPosition(celebrationPoint(kCrownStartHeight));
  addChild(crown, kCrownZ);
  const eng::Vec2 target = convertToNodeSpace(display->getCrownWorldPos());
  crown->runAction(eng::Sequence::create(
      eng::Spawn::create(
          eng::EaseOut::create(eng::MoveTo::create(kCrownFlightSeconds, target), kCrownEaseRate),
          eng::EaseOut::create(eng::ScaleTo::create(kCrownFlightSeconds, kCrownEndScale), kCrownEaseRate)),
      eng::CallFuncN::create([this](eng::Node* node) { crownMoveEnd(node); })));
}

void GameLayer::crownMoveEnd(eng::Node* node) {
  if (node) {
    node->stopAllActions();
    node->setVisible(false);
  }
  if (ItemLayer* display = getItemLayer()) display->showRecord();
}
