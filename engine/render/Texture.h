#pragma once
// An RGBA8 image that can be read and written pixel by pixel and drawn by a renderer.
//
// Row 0 is the top of the image (as in a PNG file), and texture coordinate v = 0 samples row 0,
// so UV (0, 0) is the image's top-left corner and pixel (x, y) lies at UV ((x + 0.5) / width,
// (y + 0.5) / height). Writes stay on the CPU until apply(), which marks the changed area for the
// renderer to upload; a texture never drawn before is uploaded whole on first use.
//
// Colours are display values (no sRGB conversion anywhere). An alpha-only image, such as a glyph
// atlas, is stored as white with the coverage in alpha, so it tints with the vertex colour.
//
// A render target (renderTarget()) is a texture a renderer draws into, such as a camera's picture:
// it has a size but no pixels on the CPU side, since its pixels are made and used on the GPU.
// Pixel reads give transparent black, writes are ignored and it encodes to no PNG; it reads
// transparent until a renderer first draws into it, and a renderer that draws no pixels never does.

#include "engine/render/GpuData.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  using Bytes = std::array<std::uint8_t, 4>;
  enum class Filter : std::uint8_t { Linear, Nearest };
  enum class Wrap : std::uint8_t { Repeat, Clamp };

  /// Largest width or height accepted, from files or callers; larger requests make an empty texture.
  static constexpr int kMaxSize = 8192;

  Texture() = default;
  /// A width x height image filled with `fill`.
  Texture(int width, int height, const glm::vec4& fill = glm::vec4(0, 0, 0, 1));
  /// A width x height render target (see above); out-of-range sizes make an empty texture.
  static Texture renderTarget(int width, int height);
  /// Copies the pixels, not the GPU copy.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;
  ~Texture() = default;

  std::string name;
  Filter filter = Filter::Linear;
  Wrap wrap = Wrap::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool isRenderTarget() const { return renderTarget_; }

  /// Colour in 0..1. Coordinates outside the image read transparent black and writes are ignored.
  glm::vec4 getPixel(int x, int y) const;
  void setPixel(int x, int y, const glm::vec4& colour);
  Bytes getPixelBytes(int x, int y) const;
  void setPixelBytes(int x, int y, Bytes rgba);
  /// Writes a w x h block of RGBA bytes (rows top first) with its top-left corner at (x, y); the
  /// part outside the image is dropped.
  void setPixels(int x, int y, int w, int h, std::span<const std::uint8_t> rgba);
  /// Writes a w x h block of 8-bit coverage as white with that alpha (glyphs into an atlas).
  void setCoverage(int x, int y, int w, int h, std::span<const std::uint8_t> alpha);
  void fill(const glm::vec4& colour);
  /// All pixels, RGBA, rows top first.
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }

  /// Hands the pixels written since the last apply() to the renderer.
  void apply();

  /// PNG file contents of the image.
  std::vector<std::uint8_t> encodePng() const;
  /// Reads PNG (or any format stb_image knows) into RGBA. On bad data logs a warning, sets
  /// `error` if given, and returns nothing.
  static std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  /// decodePng on a file's contents; a missing or unreadable file is reported the same way.
  static std::optional<Texture> loadPng(const std::string& path, std::string* error = nullptr);
  /// False (with a warning logged and `error` set) when the file cannot be written.
  bool savePng(const std::string& path, std::string* error = nullptr) const;

  /// For renderer backends: what changed since the last upload. `revision` grows with every
  /// apply() or resize; `pending` is the area (x, y, w, h) applied since the backend last took it.
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::uint64_t revision() const { return revision_; }
  /// Takes the applied area (empty after the first call until the next apply()).
  Region takePending() const;
  GpuData* gpuData() const { return gpu_.get(); }
  void setGpuData(std::unique_ptr<GpuData> data) const { gpu_ = std::move(data); }

 private:
  static std::optional<Texture> decode(std::span<const std::uint8_t> bytes, std::string& reason);
  bool inside(int x, int y) const { return !renderTarget_ && x >= 0 && y >= 0 && x < width_ && y < height_; }
  void touch(int x, int y, int w, int h);

  int width_ = 0, height_ = 0;
  bool renderTarget_ = false;
  std::vector<std::uint8_t> pixels_;
  Region dirty_;
  mutable Region pending_;
  std::uint64_t revision_ = 1;
  mutable std::unique_ptr<GpuData> gpu_;
};

}  // namespace engine
