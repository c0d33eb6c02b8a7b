#pragma once
// A linked GLSL program built from one source per stage. Sources are written in the subset that
// GLSL 3.30 core and GLSL ES 3.00 share; only the first lines (version, default precision and
// defines) differ between desktop and ES contexts. Internal to the GL renderer.

#include "engine/platform/Gl.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
 public:
  /// Compiles and links; on failure returns nothing and sets `error` to the compiler's log.
  static std::optional<GlProgram> build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                                        bool es, std::string& error);
  /// The prefix every source gets for the given kind of context.
  static std::string header(bool es);

  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  GLuint id() const { return id_; }
  void use() const { glUseProgram(id_); }
  /// -1 for a uniform the program does not have (GL ignores writes to -1).
  GLint uniform(const char* name) const;

 private:
  explicit GlProgram(GLuint id) : id_(id) {}

  GLuint id_ = 0;
  mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
