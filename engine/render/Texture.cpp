/*
 * Keeps an RGBA image in CPU memory, tracks which part of it changed, and converts it from and to
 * PNG. A write first grows dirty_; apply() then merges that into pending_ and raises the revision,
 * and the backend empties pending_ when it takes it. Loading checks the size an image claims
 * before decoding it, and failures come back as an empty optional or false with a logged reason.
 * Render targets have a size but no pixel storage, so pixel access relies on the bounds check
 * turning them away.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

// Clamps first, then rounds to nearest, so 0.5 gives 127.5 and is stored as 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool fail(std::string* error, std::string text) {
  logWarning("{}", text);
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

Texture::Texture(int width, int height, const glm::vec4& fill) {
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
    if (width != 0 || height != 0) logWarning("texture size {}x{} refused (1..{} per side)", width, height, kMaxSize);
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  this->fill(fill);
  // The fill marked the whole image as changed. That is cleared because a new texture is uploaded
  // whole on first use, so no area needs to be handed over.
  dirty_ = {};
}

Texture Texture::renderTarget(int width, int height) {
  Texture t;
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
    logWarning("render target size {}x{} refused (1..{} per side)", width, height, kMaxSize);
    return t;
  }
  t.width_ = width;
  t.height_ = height;
  t.renderTarget_ = true;
  return t;
}

// Leaves pending_, revision_ and gpu_ at their defaults: the copy has no GPU data yet, so it will
// be uploaded whole and needs no area.
Texture::Texture(const Texture& other)
    : name(other.name),
      filter(other.filter),
      wrap(other.wrap),
      width_(other.width_),
      height_(other.height_),
      renderTarget_(other.renderTarget_),
      pixels_(other.pixels_),
      dirty_(other.dirty_) {}

Texture& Texture::operator=(const Texture& other) {
  if (this != &other) {
    // The move below brings in the copy's revision of 1, so the old count is saved and carried on:
    // a texture at 5 becomes 6 and the number never falls back. The move also replaces the old GPU
    // data with none.
    std::uint64_t revision = revision_ + 1;
    *this = Texture(other);
    revision_ = revision;
  }
  return *this;
}

glm::vec4 Texture::getPixel(int x, int y) const {
  Bytes b = getPixelBytes(x, y);
  return glm::vec4(b[0], b[1], b[2], b[3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const glm::vec4& c) { setPixelBytes(x, y, {toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)}); }

Texture::Bytes Texture::getPixelBytes(int x, int y) const {
  if (!inside(x, y)) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixelBytes(int x, int y, Bytes rgba) {
  if (!inside(x, y)) return;
  std::copy(rgba.begin(), rgba.end(), &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4]);
  touch(x, y, 1, 1);
}

void Texture::setPixels(int x, int y, int w, int h, std::span<const std::uint8_t> rgba) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // Clipping is per pixel, so a 4x4 block placed at (-1, -1) writes only its lower right 3x3
      // part.
      if (!inside(x + col, y + row)) continue;
      const std::uint8_t* src = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)) * 4];
      std::copy(src, src + 4, &pixels_[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x + col)) * 4]);
    }
  }
  touch(x, y, w, h);
}

void Texture::setCoverage(int x, int y, int w, int h, std::span<const std::uint8_t> alpha) {
  if (w <= 0 || h <= 0 || alpha.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
  for (std::size_t i = 0; i < alpha.size() && i * 4 + 3 < rgba.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  setPixels(x, y, w, h, rgba);
}

void Texture::fill(const glm::vec4& c) {
  Bytes b{toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(b.begin(), b.end(), &pixels_[i]);
  touch(0, 0, width_, height_);
}

// Grows dirty_ to the smallest rectangle holding both the old area and the new one, after clipping
// to the image. Pixel (2, 2) followed by (5, 3) gives x 2, y 2, w 4, h 2, which also covers pixels
// not written.
void Texture::touch(int x, int y, int w, int h) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  if (dirty_.w == 0) {
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
    return;
  }
  // Right and bottom edges are taken before x and y move, since they are computed from the old
  // corner.
  int dx1 = std::max(dirty_.x + dirty_.w, x1), dy1 = std::max(dirty_.y + dirty_.h, y1);
  dirty_.x = std::min(dirty_.x, x0);
  dirty_.y = std::min(dirty_.y, y0);
  dirty_.w = dx1 - dirty_.x;
  dirty_.h = dy1 - dirty_.y;
}

void Texture::apply() {
  if (dirty_.w == 0) return;
  // An area the backend has not taken yet is merged, not replaced, so several apply() calls
  // between two uploads lose nothing.
  if (pending_.w == 0) {
    pending_ = dirty_;
  } else {
    int x1 = std::max(pending_.x + pending_.w, dirty_.x + dirty_.w);
    int y1 = std::max(pending_.y + pending_.h, dirty_.y + dirty_.h);
    pending_.x = std::min(pending_.x, dirty_.x);
    pending_.y = std::min(pending_.y, dirty_.y);
    pending_.w = x1 - pending_.x;
    pending_.h = y1 - pending_.y;
  }
  dirty_ = {};
  ++revision_;
}

Texture::Region Texture::takePending() const {
  Region r = pending_;
  pending_ = {};
  return r;
}

std::vector<std::uint8_t> Texture::encodePng() const {
  std::vector<std::uint8_t> out;
  if (empty() || renderTarget_) return out;
  // A lambda without captures can be passed as the C callback, so the output vector travels
  // through the context pointer. Bytes are appended, which works for any number of calls.
  auto write = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(context)->insert(static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
  };
  stbi_write_png_to_func(write, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

std::optional<Texture> Texture::decode(std::span<const std::uint8_t> bytes, std::string& reason) {
  if (bytes.empty()) {
    reason = "no data";
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    reason = "too large";
    return std::nullopt;
  }
  auto size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Check the header's claimed size first, so a corrupt file cannot make us allocate gigabytes.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    reason = stbi_failure_reason();
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
    reason = fmt::format("size {}x{} is outside 1..{} per side", w, h, kMaxSize);
    return std::nullopt;
  }
  // The last argument asks for four channels, so grey or RGB files also arrive as RGBA; `channels`
  // gets the file's own count and is not used.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) {
    reason = stbi_failure_reason();
    return std::nullopt;
  }
  Texture t;
  t.width_ = w;
  t.height_ = h;
  t.pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return t;
}

std::optional<Texture> Texture::decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string reason;
  std::optional<Texture> t = decode(bytes, reason);
  if (!t) fail(error, fmt::format("cannot decode image: {}", reason));
  return t;
}

std::optional<Texture> Texture::loadPng(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, fmt::format("cannot open image {}", path));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  // Uses decode() rather than decodePng() so that the message can name the path.
  std::optional<Texture> t = decode(bytes, reason);
  if (!t) {
    fail(error, fmt::format("cannot decode image {}: {}", path, reason));
    return std::nullopt;
  }
  t->name = path;
  return t;
}

bool Texture::savePng(const std::string& path, std::string* error) const {
  if (empty()) return fail(error, fmt::format("cannot save {}: the image is empty", path));
  if (renderTarget_) return fail(error, fmt::format("cannot save {}: a render target keeps no pixels to save", path));
  std::vector<std::uint8_t> png = encodePng();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened also leaves the stream failed, so the open needs no test of
  // its own.
  if (!out) return fail(error, fmt::format("cannot write image {}", path));
  return true;
}

}  // namespace engine
