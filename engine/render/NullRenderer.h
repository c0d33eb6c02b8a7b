#pragma once
// The renderer of headless runs: draws nothing, keeps what each frame submitted so tests can
// check it, and produces no screenshots.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  std::optional<Texture> screenshot() override { return std::nullopt; }

  /// The submissions of the last frame that ended.
  const FrameList& lastFrame() const { return last_; }
  /// Sums of stats() over every frame that ended.
  const Stats& totals() const { return totals_; }

 protected:
  void render(const FrameList& frame) override;

 private:
  FrameList last_;
  Stats totals_;
};

}  // namespace engine
