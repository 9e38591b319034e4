// Shader programs from files: asset files win, the standard files fall back to built-in sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileLoader.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class GLProgramTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    folder_ = fs::temp_directory_path() / ("program_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "shaders");
    FileLoader::shared().setSearchPaths({folder_.string()});
  }
  void TearDown() override {
    GLProgramCache::shared().removeAllPrograms();
    FileLoader::shared().setSearchPaths({});
    fs::remove_all(folder_);
    EngineFixture::TearDown();
  }
  fs::path folder_;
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
  std::ofstream(folder_ / "shaders/grayFilter.fs") << "void main() {}";
  GLProgram* grey = GLProgram::createWithFiles("shaders/sprite.vs", "shaders/grayFilter.fs");
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->getFragmentSource(), "void main() {}");
  EXPECT_EQ(GLProgram::createWithFiles("shaders/sprite.vs", "shaders/missing.fs"), nullptr);
  std::ofstream(folder_ / "shaders/empty.fs");
  EXPECT_EQ(GLProgram::createWithFiles("shaders/sprite.vs", "shaders/empty.fs"), nullptr);
}

}  // namespace
}  // namespace eng
