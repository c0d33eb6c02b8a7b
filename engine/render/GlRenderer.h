#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend. It draws into the platform's window with the GL
// context the platform made current, and must be destroyed before that platform.
//
// Meshes and textures are uploaded the first time they are drawn and again after they change
// (only the colour stream for a colour change, only the applied area of a texture). A render
// target gets a framebuffer of its size the first time it is drawn into or shown. Their GPU
// copies are freed with them, or with the renderer if it goes first.

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {

class Platform;

class GlRenderer final : public Renderer {
 public:
  /// Needs a platform with a window and a current GL context. On failure (no window, a shader
  /// that does not compile) returns null and sets `error`.
  static std::unique_ptr<GlRenderer> create(Platform& platform, std::string& error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  std::optional<Texture> screenshot() override;
  /// True when drawing through OpenGL ES (the shaders then carry the ES version line).
  bool isGles() const;

  struct State;

 protected:
  void render(const FrameList& frame) override;

 private:
  explicit GlRenderer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine
