#pragma once
// Single-channel glyph bitmaps packed into fixed-size pages. A place, once given, never moves, so
// texture coordinates handed out earlier stay valid; a full page is followed by a new one rather
// than grown, because growing would shift every coordinate already laid out.
//
// The renderer keeps one texture per page (GL_R8, linear filtering): when a page's generation
// differs from the one it uploaded, it calls takeDirty() and re-uploads that rectangle.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
};

struct AtlasPlace {
  int page = 0;
  AtlasRect rect;
};

class GlyphAtlas {
 public:
  struct Page {
    int width = 0;
    int height = 0;
    /// Row-major coverage, 0 transparent to 255 opaque, `width` bytes per row.
    std::vector<std::uint8_t> pixels;
    /// Increases with every change, so a consumer can tell whether its copy is current.
    std::uint64_t generation = 0;
    /// What changed since the last takeDirty(); empty when the consumer's copy is current.
    AtlasRect dirty;
  };

  /// `gap` blank pixels separate neighbours so linear filtering never samples another glyph.
  explicit GlyphAtlas(int pageSize = 1024, int gap = 2);

  /// Copies a `width`×`height` bitmap (rows `stride` bytes apart) into the atlas and returns its
  /// place, or nothing (with a logged error) when it can never fit a page.
  std::optional<AtlasPlace> add(int width, int height, const std::uint8_t* pixels, int stride);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  /// @pre 0 <= index < pageCount()
  const Page& page(int index) const;
  /// Returns the page's changed rectangle and marks the page as uploaded.
  AtlasRect takeDirty(int index);

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };

  std::optional<AtlasRect> place(int width, int height);
  void startPage();

  int pageSize_;
  int gap_;
  std::vector<Page> pages_;
  // Shelves of the newest page only: older pages are full enough that searching them wastes time.
  std::vector<Shelf> shelves_;
};

}  // namespace engine
