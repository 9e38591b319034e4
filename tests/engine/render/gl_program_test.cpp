// Shader programs from files: asset files win, the standard files fall back to built-in sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/services_fixtures.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class GLProgramTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The cache is shared by the whole process, so programs left in it would reach later tests and
    // upset the size() check below.
    GLProgramCache::shared().removeAllPrograms();
    EngineFixture::TearDown();
  }
  testing_support::AssetFolder assets_{"shaders"};
};

TEST_F(GLProgramTest, StandardFilesFallBackToBuiltInSources) {
  GLProgram* grey = GLProgramCache::shared().getGrayProgram();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->getVertexSource(), shaders::kSpriteVertex);
  EXPECT_EQ(grey->getFragmentSource(), shaders::kGrayFilterFragment);
  EXPECT_EQ(GLProgramCache::shared().getGrayProgram(), grey);  // built once
  EXPECT_EQ(GLProgramCache::shared().size(), 1u);
}

TEST_F(GLProgramTest, AssetFilesWinAndUnknownFilesFail) {
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // createWithFiles reads it. No sprite.vs is written, so an asset fragment shader is paired here
  // with the built-in vertex source.
  std::ofstream(assets_.path() / "shaders/grayFilter.fs") << "void main() {}";
  GLProgram* grey = GLProgram::createWithFiles("shaders/sprite.vs", "shaders/grayFilter.fs");
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->getFragmentSource(), "void main() {}");
  EXPECT_EQ(GLProgram::createWithFiles("shaders/sprite.vs", "shaders/missing.fs"), nullptr);
  // Opening and closing the stream leaves a file of zero bytes, which must fail just as a missing
  // one does.
  std::ofstream(assets_.path() / "shaders/empty.fs");
  EXPECT_EQ(GLProgram::createWithFiles("shaders/sprite.vs", "shaders/empty.fs"), nullptr);
}

}  // namespace
}  // namespace eng
