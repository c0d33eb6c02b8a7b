/*
 * Compiles a vertex and a fragment shader, links them and hands the result to a move-only owner
 * that deletes the GL program when it goes. Each failure path in build frees what was created
 * before it and leaves the log in the caller's error string. Uniform locations are looked up on
 * first use and remembered beside the program id, and the two move together because locations mean
 * nothing for another program.
 */
#include "engine/render/GlProgram.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed byte, so an object with no log still gives a terminated, empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = fmt::format("{} shader: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false));
    glDeleteShader(shader);
    // GL gives no real shader the name 0, so build can test the result as a flag.
    return 0;
  }
  return shader;
}

}  // namespace

std::string GlProgram::header(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

std::optional<GlProgram> GlProgram::build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                                          bool es, std::string& error) {
  // GLSL wants #version before any other code, so the header leads, then the defines, then the
  // stage's source.
  std::string prefix = header(es) + std::string(defines);
  GLuint vs = compile(GL_VERTEX_SHADER, prefix + std::string(vertex), error);
  if (!vs) return std::nullopt;
  GLuint fs = compile(GL_FRAGMENT_SHADER, prefix + std::string(fragment), error);
  if (!fs) {
    glDeleteShader(vs);
    return std::nullopt;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion and lives until its program goes, so both
  // can be released here whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(program, true);
    glDeleteProgram(program);
    return std::nullopt;
  }
  return GlProgram(program);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    // The zero left in the source makes its destructor skip the delete, so the program is freed
    // once.
    id_ = std::exchange(other.id_, 0);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const char* name) const {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A location of -1 is stored too, so a missing uniform is not asked for again.
  locations_.emplace(name, location);
  return location;
}

}  // namespace engine
