// Programs from files, with built-in stand-ins for the standard shader files.
#include "engine/render/GLProgram.h"

#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/render/DefaultShaders.h"

namespace eng {

namespace {

// Turns pairs of shader files into programs and shares them. A request to the cache looks up the
// pair, and on a miss reads both sources, has the program check and keep them, and lets the
// Director's renderer prepare it before it is stored. A file missing on disk can be replaced by a
// source compiled into the program. The cache holds a reference to each stored program, so callers
// may use the pointer without retaining it until the cache is emptied.
const char* builtInSource(const std::string& file) {
  if (file == shaders::kSpriteVertexFile) return shaders::kSpriteVertex;
  if (file == shaders::kGrayFilterFragmentFile) return shaders::kGrayFilterFragment;
  return nullptr;
}

// The built-in source is tried only when the file does not exist. A file that exists but cannot be
// read fails here, so a broken override is not hidden behind the built-in one.
bool readShader(const std::string& file, std::string& source) {
  if (FileLoader::shared().exists(file)) {
    if (auto text = FileLoader::shared().readText(file)) {
      source = std::move(*text);
      return true;
    }
    return false;  // the loader logged why
  }
  if (const char* builtIn = builtInSource(file)) {
    source = builtIn;
    return true;
  }
  log("GLProgram: shader file '%s' not found", file.c_str());
  return false;
}

}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource) {
  return createAutoreleased<GLProgram>(name, vertexSource, fragmentSource);
}

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
  std::string vertexSource, fragmentSource;
  if (!readShader(vertexFile, vertexSource) || !readShader(fragmentFile, fragmentSource)) return nullptr;
  GLProgram* program = createWithSources(vertexFile + "+" + fragmentFile, vertexSource, fragmentSource);
  if (program && !Director::shared().getRenderer().prepareProgram(*program)) {
    log("GLProgram: '%s' with '%s' could not be built", vertexFile.c_str(), fragmentFile.c_str());
    return nullptr;  // still in the autorelease pool, which frees it
  }
  return program;
}

bool GLProgram::init(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
  if (vertexSource.empty() || fragmentSource.empty()) {
    log("GLProgram: '%s' has an empty shader source", name.c_str());
    return false;
  }
  name_ = name;
  vertexSource_ = vertexSource;
  fragmentSource_ = fragmentSource;
  return true;
}

void GLProgram::setBackendHandle(uint32_t handle, std::function<void(uint32_t)> deleter) {
  backend_.reset(handle, std::move(deleter));
}

GLProgramCache& GLProgramCache::shared() {
  static GLProgramCache cache;
  return cache;
}

GLProgram* GLProgramCache::getProgram(const std::string& vertexFile, const std::string& fragmentFile) {
  // The line break keeps pairs apart that would run together otherwise: "a" with "bc" and "ab"
  // with "c" both join to "abc".
  std::string key = vertexFile + "\n" + fragmentFile;
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  GLProgram* program = GLProgram::createWithFiles(vertexFile, fragmentFile);
  if (!program) return nullptr;
  // createWithFiles() returns an autoreleased program, so without this reference the map would
  // keep a dangling pointer once the pool drains.
  program->retain();
  programs_[key] = program;
  return program;
}

GLProgram* GLProgramCache::getGrayProgram() {
  return getProgram(shaders::kSpriteVertexFile, shaders::kGrayFilterFragmentFile);
}

void GLProgramCache::removeAllPrograms() {
  std::map<std::string, GLProgram*> programs;
  // The map is emptied before anything is released, so code that runs during a release and asks
  // the cache again finds no half-released entry.
  programs.swap(programs_);
  for (auto& entry : programs) entry.second->release();
}

GLProgramCache::~GLProgramCache() { removeAllPrograms(); }

}  // namespace eng
