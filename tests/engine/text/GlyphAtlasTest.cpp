/*
 * Checks how small bitmaps are packed into fixed-size square pages and how changes are reported
 * for upload. add() copies a bitmap into a page, opening further pages as needed, and returns its
 * place or nothing if it cannot be placed. takeDirty() returns a page's changed rectangle and
 * clears it, while the page's generation rises as bitmaps are added.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Rectangles are half-open, so ones that only touch do not overlap: x = 0 with width 10 and x = 10
// give 10 < 10, which is false.
bool overlaps(const AtlasPlace& a, const AtlasPlace& b) {
  return a.page == b.page && a.rect.x < b.rect.x + b.rect.width && b.rect.x < a.rect.x + a.rect.width &&
         a.rect.y < b.rect.y + b.rect.height && b.rect.y < a.rect.y + a.rect.height;
}

TEST(GlyphAtlas, PlacesCopyPixelsAndNeverOverlapAcrossPages) {
  GlyphAtlas atlas(64, 2);
  std::vector<AtlasPlace> places;
  // Mixed sizes, enough to need several pages.
  for (int i = 0; i < 40; ++i) {
    const int w = 5 + i % 9;
    const int h = 6 + (i * 7) % 11;
    // The fill value i + 1 runs from 1 to 40. It marks the owner of a pixel and is never zero.
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w * h), static_cast<std::uint8_t>(i + 1));
    const std::optional<AtlasPlace> place = atlas.add(w, h, bitmap.data(), w);
    ASSERT_TRUE(place) << i;
    EXPECT_EQ(place->rect.width, w);
    EXPECT_EQ(place->rect.height, h);
    EXPECT_GE(place->rect.x, 0);
    EXPECT_GE(place->rect.y, 0);
    EXPECT_LE(place->rect.x + w, 64);
    EXPECT_LE(place->rect.y + h, 64);
    places.push_back(*place);
  }
  EXPECT_GT(atlas.pageCount(), 1);
  // Runs after the last add(), so a later bitmap written over an earlier one is caught. The first
  // and last pixels are checked because a wrong row step would misplace the last one.
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_FALSE(overlaps(places[i], places[j])) << i << " " << j;
    // Each bitmap's pixels are where its place says, untouched by later ones.
    const GlyphAtlas::Page& page = atlas.page(places[i].page);
    const AtlasRect& r = places[i].rect;
    EXPECT_EQ(page.pixels[static_cast<std::size_t>(r.y * page.width + r.x)], i + 1);
    EXPECT_EQ(page.pixels[static_cast<std::size_t>((r.y + r.height - 1) * page.width + r.x + r.width - 1)], i + 1);
  }
}

TEST(GlyphAtlas, DirtyRectangleAndGenerationTrackChanges) {
  GlyphAtlas atlas(128, 1);
  const std::vector<std::uint8_t> bitmap(100, 255);
  const AtlasPlace first = *atlas.add(10, 10, bitmap.data(), 10);
  // A new page has never been uploaded: all of it is dirty.
  EXPECT_EQ(atlas.takeDirty(0).width, 128);
  EXPECT_TRUE(atlas.takeDirty(0).empty());

  const std::uint64_t before = atlas.page(0).generation;
  const AtlasPlace second = *atlas.add(10, 10, bitmap.data(), 10);
  const AtlasPlace third = *atlas.add(10, 10, bitmap.data(), 10);
  EXPECT_GT(atlas.page(0).generation, before);
  // The dirty area must enclose both new bitmaps but begin right of the first, which was already
  // taken. Including the first again would mean uploading pixels that did not change.
  const AtlasRect dirty = atlas.takeDirty(0);
  for (const AtlasPlace& p : {second, third}) {
    EXPECT_LE(dirty.x, p.rect.x);
    EXPECT_LE(dirty.y, p.rect.y);
    EXPECT_GE(dirty.x + dirty.width, p.rect.x + p.rect.width);
    EXPECT_GE(dirty.y + dirty.height, p.rect.y + p.rect.height);
  }
  EXPECT_GE(dirty.x, first.rect.x + first.rect.width);
}

TEST(GlyphAtlas, RejectsBitmapsThatCanNeverFit) {
  LogCapture log;
  GlyphAtlas atlas(32, 2);
  const std::vector<std::uint8_t> bitmap(40 * 40, 1);
  EXPECT_FALSE(atlas.add(40, 40, bitmap.data(), 40));
  EXPECT_FALSE(atlas.add(0, 5, bitmap.data(), 0));
  EXPECT_TRUE(log.contains("cannot fit", LogLevel::Error));
  // The source rows are 40 bytes apart while only 28 are copied from each, so the row step is
  // separate from the width. It also shows that earlier refusals leave the atlas usable.
  EXPECT_TRUE(atlas.add(28, 28, bitmap.data(), 40));
}

}  // namespace
}  // namespace engine
