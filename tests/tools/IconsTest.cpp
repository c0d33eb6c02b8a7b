// The committed pictures are what the icon program makes: painting each again and comparing
// catches a picture edited by hand (or a shape changed without the pictures being made again).

#include "tools/icons/IconSet.h"

#include "engine/assets/AssetLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Icons, TheCommittedPicturesAreWhatTheIconProgramPaints) {
  const std::filesystem::path folder = engine::AssetLibrary::defaultDir() / "textures";
  for (const icons::Icon& icon : icons::iconSet()) {
    SCOPED_TRACE(icon.name);
    std::string error;
    std::optional<engine::Texture> committed = engine::Texture::loadPng((folder / (icon.name + ".png")).string(), &error);
    ASSERT_TRUE(committed) << error << " (run build/default/tools/make_icons assets)";
    const engine::Texture painted = icons::paint(icon.width, icon.height, icon.layers);
    ASSERT_EQ(committed->width(), painted.width());
    ASSERT_EQ(committed->height(), painted.height());
    // Compilers may round an edge sample the other way: one sample of sixteen at most.
    int off = 0;
    for (std::size_t i = 0; i < painted.bytes().size(); ++i) {
      const int d = std::abs(int(painted.bytes()[i]) - int(committed->bytes()[i]));
      ASSERT_LE(d, 17) << "byte " << i;
      off += d > 0;
    }
    EXPECT_LE(off, static_cast<int>(painted.bytes().size() / 100));
  }
}
