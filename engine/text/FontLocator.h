#pragma once
// Finds a font with both CJK and Latin glyphs. The build records the one fontconfig chose on the
// build machine; when that file is gone at run time (another machine, a removed package) the
// fontconfig library is asked again. Fonts are never kept in the repository; the browser build
// records the cut-down copy it ships in its data, and has no fontconfig to fall back on.

#include <optional>
#include <string>

namespace engine {

struct FontFile {
  std::string path;
  /// The face within a collection (.ttc); 0 for a plain .ttf.
  int index = 0;
};

class FontLocator {
 public:
  /// The build-time font if it still exists, else fontconfig's choice; nothing (with a logged
  /// error) when the system has no font that covers CJK text.
  static std::optional<FontFile> find();
  /// The same with another recorded font in place of the build's.
  static std::optional<FontFile> find(const std::optional<FontFile>& recorded);

  /// The font recorded at build time, whether or not it still exists; nothing when the build
  /// found none.
  static std::optional<FontFile> builtIn();

  /// Asks fontconfig for the best installed face that has the glyph `mustHave` (by default 金, a
  /// common ideograph that Latin-only fonts lack).
  static std::optional<FontFile> query(char32_t mustHave = U'\u91D1');
};

}  // namespace engine
