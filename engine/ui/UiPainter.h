#pragma once
// Collects the quads of one UI pass in draw order and hands them to a renderer, one call per run
// of quads that share a texture and a clip. Graphics paint into it in screen pixels.

#include "engine/render/QuadVertex.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Font;
struct Picture;
class Renderer;
class Texture;
class UiSystem;

class UiPainter {
 public:
  explicit UiPainter(UiSystem* ui = nullptr) : ui_(ui) {}

  /// Corners and texture coordinates in the order top-left, top-right, bottom-right,
  /// bottom-left (a convex polygon of up to four corners may repeat its last one). Fully
  /// transparent and non-finite quads, and quads under an empty clip, are dropped.
  void quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv, const glm::vec4& colour,
            const Texture* texture);

  /// The screen area later quads are clipped to (whole pixels around it); none clips nothing.
  void setClip(const std::optional<Rect>& clip);

  /// The texture to draw a picture with; null draws it as plain colour.
  const Texture* texture(const Picture& picture);
  /// The font texts are laid out with, or null when there is no UiSystem.
  Font* font();
  /// Changes whenever the UiSystem's font is replaced.
  std::uint64_t fontVersion() const;
  /// The texture of a glyph atlas page.
  const Texture* atlasPage(int page);

  struct Batch {
    const Texture* texture;
    std::size_t first, count;
    std::optional<PixelRect> scissor;
  };
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  void submit(Renderer& renderer) const;

 private:
  UiSystem* ui_;
  std::vector<QuadVertex> vertices_;
  std::vector<Batch> batches_;
  std::optional<PixelRect> scissor_;
};

}  // namespace engine
