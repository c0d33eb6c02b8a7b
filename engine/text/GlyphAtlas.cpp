#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

AtlasRect unite(const AtlasRect& a, const AtlasRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int gap) : pageSize_(std::max(pageSize, 16)), gap_(std::max(gap, 0)) {}

std::optional<AtlasPlace> GlyphAtlas::add(int width, int height, const std::uint8_t* pixels, int stride) {
  if (width <= 0 || height <= 0 || width + 2 * gap_ > pageSize_ || height + 2 * gap_ > pageSize_) {
    logError("glyph atlas: a {}x{} bitmap cannot fit a {}x{} page", width, height, pageSize_, pageSize_);
    return std::nullopt;
  }
  if (pages_.empty()) startPage();
  std::optional<AtlasRect> rect = place(width, height);
  if (!rect) {
    startPage();
    rect = place(width, height);
    assert(rect);
  }

  Page& page = pages_.back();
  for (int row = 0; row < height; ++row) {
    std::memcpy(&page.pixels[static_cast<std::size_t>(rect->y + row) * page.width + rect->x],
                pixels + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width));
  }
  ++page.generation;
  page.dirty = unite(page.dirty, *rect);
  return AtlasPlace{pageCount() - 1, *rect};
}

const GlyphAtlas::Page& GlyphAtlas::page(int index) const {
  assert(index >= 0 && index < pageCount());
  return pages_[static_cast<std::size_t>(index)];
}

AtlasRect GlyphAtlas::takeDirty(int index) {
  assert(index >= 0 && index < pageCount());
  Page& page = pages_[static_cast<std::size_t>(index)];
  const AtlasRect dirty = page.dirty;
  page.dirty = {};
  return dirty;
}

std::optional<AtlasRect> GlyphAtlas::place(int width, int height) {
  // Glyphs of one font at one size have similar heights, so shelves waste little: take the
  // lowest shelf that is tall enough and has room, else open a new shelf under the last one.
  // Shelf heights are rounded up so that slightly taller glyphs still share a shelf.
  const int w = width + gap_;
  const int h = height + gap_;
  const int shelfHeight = std::min((h + 7) / 8 * 8, pageSize_);
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    if (shelf.height >= h && shelf.x + w <= pageSize_ && (!best || shelf.height < best->height)) best = &shelf;
  }
  if (!best) {
    const int top = shelves_.empty() ? gap_ : shelves_.back().y + shelves_.back().height;
    if (top + h > pageSize_) return std::nullopt;
    shelves_.push_back({top, std::min(shelfHeight, pageSize_ - top), gap_});
    best = &shelves_.back();
  }
  const AtlasRect rect{best->x, best->y, width, height};
  best->x += w;
  return rect;
}

void GlyphAtlas::startPage() {
  if (!pages_.empty()) logInfo("glyph atlas: page {} is full, starting page {}", pageCount() - 1, pageCount());
  Page page;
  page.width = pageSize_;
  page.height = pageSize_;
  page.pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
  // A fresh page is dirty as a whole: the consumer has never seen it.
  page.dirty = {0, 0, pageSize_, pageSize_};
  page.generation = 1;
  pages_.push_back(std::move(page));
  shelves_.clear();
}

}  // namespace engine

