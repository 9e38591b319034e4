// Screens by name: each switch builds a fresh scene with the named screen as its only child.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Scene.h"
#include "game/play/GameLayer.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SplashLayer.h"

// Asks SceneManager for screens by name and checks what the scene holds and when the director
// starts running it. Building a scene with createScene and switching to one with replaceScene are
// tested apart.
class SceneManagerTest : public ShellFixture {};

TEST_F(SceneManagerTest, KnownNamesBuildTheirScreenUnknownNamesAnEmptyScene) {
  SceneManager* scenes = SceneManager::getInstance();
  eng::Scene* splash = scenes->createScene("SplashLayer");
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<SplashLayer*>(splash->getChildByName("SplashLayer")), nullptr);

  eng::Scene* game = scenes->createScene("GameLayer");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<GameLayer*>(game->getChildByName("GameLayer")), nullptr);

  // Names are matched exactly, so a lower-case spelling counts as unknown. The result is still a
  // scene, not null.
  for (const char* name : {"NoSuchLayer", "", "splashlayer"}) {
    eng::Scene* scene = scenes->createScene(name);
    ASSERT_NE(scene, nullptr) << name;
    EXPECT_EQ(scene->getChildrenCount(), 0u) << name;
  }
}

TEST_F(SceneManagerTest, ReplaceRunsTheFirstSceneAtOnceAndSwitchesLaterOnesOnTheNextFrame) {
  // Leaves the director without a running scene, the one state in which a replacement has nothing
  // to wait for.
  director().reset();
  SceneManager::getInstance()->replaceScene("SplashLayer");
  eng::Scene* first = director().getRunningScene();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->getChildByName("SplashLayer"), nullptr);

  SceneManager::getInstance()->replaceScene("GameLayer");
  // The old scene still runs until the frame ends, so code after replaceScene can go on using it.
  EXPECT_EQ(director().getRunningScene(), first);
  step(kFrame);
  ASSERT_NE(director().getRunningScene(), first);
  EXPECT_NE(director().getRunningScene()->getChildByName("GameLayer"), nullptr);
}

TEST_F(SceneManagerTest, ExitAsksTheEngineToEnd) {
  EXPECT_FALSE(director().isEndRequested());
  SceneManager::getInstance()->exitSystem();
  EXPECT_TRUE(director().isEndRequested());
}
