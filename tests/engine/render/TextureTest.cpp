/*
 * Checks a CPU-side image: writing and reading pixels, handing changed areas to an uploader, and
 * going to and from PNG. Writes gather in a changed area that stays hidden until apply() publishes
 * it, and takePending() then returns that area once and clears it. Bad input is refused with an
 * empty result, a log warning or an error text instead of an exception. A render target shares the
 * type but holds no bytes, so pixel access and saving have nothing to work on.
 */
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

// Varies all four channels, so swapped axes, swapped channels or lost alpha would show in a byte
// comparison. At 7 by 5 the largest red is 6 * 20 = 120 and the lowest alpha 255 - 60 = 195. Wide
// images would wrap around in the casts.
Texture gradient(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      t.setPixelBytes(x, y, {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30),
                             static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * 10)});
    }
  }
  return t;
}

TEST(Texture, PixelsReadBackAsWritten) {
  Texture t(4, 3, {0, 0, 1, 1});
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 3);
  EXPECT_EQ(t.getPixelBytes(3, 2), (Texture::Bytes{0, 0, 255, 255}));

  t.setPixel(1, 2, {1, 0.5f, 0, 0.25f});
  // Channels are rounded to the nearest byte: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75
  // gives 64. Reading back can therefore be off by a fraction of 1/255, which the tolerance below
  // allows.
  EXPECT_EQ(t.getPixelBytes(1, 2), (Texture::Bytes{255, 128, 0, 64}));
  glm::vec4 c = t.getPixel(1, 2);
  EXPECT_NEAR(c.y, 0.5f, 1.0f / 255);
  EXPECT_NEAR(c.w, 0.25f, 1.0f / 255);

  // Values beyond 0..1 clamp; coordinates outside the image read transparent and write nothing.
  t.setPixel(0, 0, {2, -1, 0.5f, 1});
  EXPECT_EQ(t.getPixelBytes(0, 0), (Texture::Bytes{255, 0, 128, 255}));
  // A copy, since the comparison below needs the bytes as they were. The three writes miss by one
  // pixel on the left, right and bottom.
  std::vector<std::uint8_t> before = t.bytes();
  t.setPixel(-1, 0, {1, 1, 1, 1});
  t.setPixel(4, 0, {1, 1, 1, 1});
  t.setPixel(0, 3, {1, 1, 1, 1});
  EXPECT_EQ(t.bytes(), before);
  EXPECT_EQ(t.getPixelBytes(9, 9), (Texture::Bytes{0, 0, 0, 0}));

  // Row 0 is the top: bytes() starts with it.
  EXPECT_EQ(t.bytes()[0], 255);
}

TEST(Texture, BlocksAndCoverageClipToTheImage) {
  Texture t(4, 4, {0, 0, 0, 0});
  std::vector<std::uint8_t> coverage = {10, 20, 30, 40, 50, 60};
  // The block covers columns 2 to 4, and column 4 is outside. Source rows must still be stepped by
  // the full width of 3: pixel (3, 2) is row 1, column 1 of the block, index 3 + 1 = 4, value 50.
  // Stepping by the clipped width of 2 would give 40.
  t.setCoverage(2, 1, 3, 2, coverage);  // one column falls outside
  EXPECT_EQ(t.getPixelBytes(2, 1), (Texture::Bytes{255, 255, 255, 10}));
  EXPECT_EQ(t.getPixelBytes(3, 2), (Texture::Bytes{255, 255, 255, 50}));
  EXPECT_EQ(t.getPixelBytes(1, 1), (Texture::Bytes{0, 0, 0, 0}));

  // A block shorter than its stated size is refused rather than read past its end.
  t.setPixels(0, 0, 2, 2, std::vector<std::uint8_t>(3 * 4, 9));
  // The block holds 12 bytes but 2 by 2 pixels need 16, so not even the pixels that were supplied
  // are written.
  EXPECT_EQ(t.getPixelBytes(0, 0), (Texture::Bytes{0, 0, 0, 0}));
}

TEST(Texture, ApplyHandsOverTheChangedArea) {
  Texture t(8, 8);
  // Discards whatever creating the texture left pending, so that later regions come from this
  // test's writes alone.
  t.takePending();
  std::uint64_t r0 = t.revision();
  t.apply();
  EXPECT_EQ(t.revision(), r0) << "nothing written, nothing to upload";

  t.setPixel(2, 3, {1, 0, 0, 1});
  t.setPixel(5, 1, {1, 0, 0, 1});
  EXPECT_EQ(t.takePending().w, 0) << "writes are not visible before apply()";
  t.apply();
  EXPECT_GT(t.revision(), r0);
  t.setPixel(7, 7, {1, 0, 0, 1});  // after apply: waits for the next one
  // The region is the box around both applied writes: x from 2 to 5 gives width 4, y from 1 to 3
  // gives height 3. Had the later write at (7, 7) leaked in, the width would be 6.
  Texture::Region r = t.takePending();
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 1);
  EXPECT_EQ(r.w, 4);
  EXPECT_EQ(r.h, 3);
  EXPECT_EQ(t.takePending().w, 0);
  t.apply();
  r = t.takePending();
  EXPECT_EQ(r.x, 7);
  EXPECT_EQ(r.w, 1);
}

TEST(Texture, PngRoundTripKeepsEveryByte) {
  Texture t = gradient(7, 5);
  std::vector<std::uint8_t> png = t.encodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  std::string error;
  std::optional<Texture> back = Texture::decodePng(png, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 7);
  EXPECT_EQ(back->height(), 5);
  EXPECT_EQ(back->bytes(), t.bytes());

  std::string path = testing::TempDir() + "furrow_texture_roundtrip.png";
  ASSERT_TRUE(t.savePng(path, &error)) << error;
  std::optional<Texture> loaded = Texture::loadPng(path, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->bytes(), t.bytes());
  std::remove(path.c_str());
}

// A PNG whose header claims an enormous image; decoding it would try to allocate gigabytes.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h}) {
    // Writes the most significant byte first, as PNG requires: 100000 is 0x000186A0 and becomes 00
    // 01 86 A0.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

TEST(Texture, BadImageDataIsReportedNotDecoded) {
  // Cutting up a real PNG gives damaged cases that still start correctly, so they get past a check
  // of the signature alone.
  std::vector<std::uint8_t> valid = gradient(4, 4).encodePng();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
      {"signature only", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 8)},
      {"huge claimed size", pngClaiming(100000, 100000)},
  };
  for (const Case& c : cases) {
    // Log and error text are new for each case, so a message from one cannot satisfy the next.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Texture::decodePng(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(log.contains("cannot decode image", LogLevel::Warning)) << c.what;
  }
}

TEST(Texture, MissingFileIsReportedWithItsPath) {
  LogCapture log;
  std::string error;
  EXPECT_FALSE(Texture::loadPng("/nonexistent/furrow/nothing.png", &error));
  EXPECT_NE(error.find("/nonexistent/furrow/nothing.png"), std::string::npos);
  EXPECT_TRUE(log.contains("nothing.png", LogLevel::Warning));

  EXPECT_FALSE(gradient(2, 2).savePng("/nonexistent/furrow/out.png", &error));
  EXPECT_NE(error.find("out.png"), std::string::npos);
}

TEST(Texture, OversizedTexturesAreRefused) {
  LogCapture log;
  // One side over the limit is enough for refusal, even though the other is small. The object
  // stays usable as an empty texture, and encoding it gives no bytes.
  Texture t(Texture::kMaxSize + 1, 4);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(log.contains("refused", LogLevel::Warning));
  EXPECT_TRUE(t.encodePng().empty());
}

TEST(Texture, ARenderTargetHasASizeButNoPixelsToReadOrSave) {
  Texture t = Texture::renderTarget(64, 32);
  EXPECT_TRUE(t.isRenderTarget());
  EXPECT_EQ(t.width(), 64);
  EXPECT_EQ(t.height(), 32);
  EXPECT_TRUE(t.bytes().empty());
  t.setPixel(1, 1, {1, 1, 1, 1});
  EXPECT_EQ(t.getPixel(1, 1), glm::vec4(0)) << "its pixels live where it is drawn, not here";
  EXPECT_TRUE(t.encodePng().empty());
  // Capturing starts only now, so the warning checked below must come from savePng() and not from
  // the calls above.
  LogCapture log;
  EXPECT_FALSE(t.savePng(testing::TempDir() + "furrow_target.png"));
  EXPECT_TRUE(log.contains("keeps no pixels", LogLevel::Warning));
  EXPECT_TRUE(Texture(t).isRenderTarget()) << "copies stay targets";
  EXPECT_TRUE(Texture::renderTarget(0, 8).empty());
  EXPECT_FALSE(Texture(4, 4).isRenderTarget());
}

}  // namespace
}  // namespace engine
