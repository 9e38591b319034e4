// Shader programs as the tree holds them (vertex and fragment source), read through the file loader, and
// the cache that builds each pair of files once. The GL backend compiles a program on first use and
// keeps its object in the program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/BackendHandle.h"
#include "engine/core/Sprite.h"

namespace eng {

class GLProgram : public ShaderProgram {
 public:
  static GLProgram* createWithSources(const std::string& name, const std::string& vertexSource,
                                      const std::string& fragmentSource);
  // Reads both files (the decode hook applies). The two standard shader files fall back to built-in
  // sources when missing. The program is prepared by the Director's renderer at once, so a program that
  // does not compile gives null (and one log line) here rather than a blank sprite later.
  static GLProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
  bool init(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);

  const std::string& getName() const { return name_; }
  const std::string& getVertexSource() const { return vertexSource_; }
  const std::string& getFragmentSource() const { return fragmentSource_; }

  // For the backend: its program object, freed with this program, and whether building it failed.
  void setBackendHandle(uint32_t handle, std::function<void(uint32_t)> deleter);
  uint32_t getBackendHandle() const { return backend_.get(); }
  void setBuildFailed(bool failed) { buildFailed_ = failed; }
  bool hasBuildFailed() const { return buildFailed_; }

 private:
  std::string name_, vertexSource_, fragmentSource_;
  BackendHandle backend_;
  bool buildFailed_ = false;
};

class GLProgramCache {
 public:
  static GLProgramCache& shared();
  // The program of that pair of files, built on first request; null when it cannot be built (asked
  // again next time, as an asset may have been fixed meanwhile).
  GLProgram* getProgram(const std::string& vertexFile, const std::string& fragmentFile);
  // The grey filter of buttons: the standard vertex shader with the grey fragment shader.
  GLProgram* getGrayProgram();
  void removeAllPrograms();
  size_t size() const { return programs_.size(); }
  ~GLProgramCache();

 private:
  std::map<std::string, GLProgram*> programs_;  // retained
};

}  // namespace eng
