/*
 * Settles on a font file in two steps. find() takes the file recorded at build time if it is still
 * on disk, and otherwise has query() walk fontconfig's sorted list until a face holds the demanded
 * character and its file exists. The browser build leaves the fontconfig half out, so there the
 * recorded file is the sole candidate. Nothing is cached between calls: a query loads and frees
 * its own configuration.
 */
#include "engine/text/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The error_code overload makes a failed lookup count as false instead of throwing, and a
// directory is refused as well.
bool isReadableFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

#ifndef __EMSCRIPTEN__
// Fontconfig objects must be released by their own destroy functions, so these deleters let
// unique_ptr own them.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
#endif

}  // namespace

std::optional<FontFile> FontLocator::builtIn() {
#ifdef FURROW_FONT_FILE
  // An empty macro text counts as no recorded font.
  const std::string path = FURROW_FONT_FILE;
  if (path.empty()) return std::nullopt;
  return FontFile{path, FURROW_FONT_INDEX};
#else
  return std::nullopt;
#endif
}

std::optional<FontFile> FontLocator::query(char32_t mustHave) {
#ifdef __EMSCRIPTEN__
  // A browser has no font folders to ask; the build ships its font with the page.
  (void)mustHave;
  return std::nullopt;
#else
  // This configuration is owned here. The inner block below ends before FcConfigDestroy, so the
  // pattern, charset and font set are released first.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    logError("fontconfig: cannot load its configuration");
    return std::nullopt;
  }
  std::optional<FontFile> found;
  {
    // Language ranks below family in fontconfig's matching, so ":lang=zh" alone still returns the
    // default (often Latin-only) sans font. Sorting and then demanding the glyph is what works.
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    FcCharSetAddChar(wanted.get(), static_cast<FcChar32>(mustHave));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to run before sorting: the first applies the configuration's rules,
    // the second fills in properties still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so faces that add no new characters stay in the list as
    // candidates.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
      FcPattern* font = fonts->fonts[i];
      // Charset and file name stay owned by the font's pattern: they are not freed here, and the
      // path is copied before the set goes away.
      FcCharSet* charset = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
          !FcCharSetHasChar(charset, static_cast<FcChar32>(mustHave)))
        continue;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      // The result is not checked because index simply stays 0 when the property is absent.
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      const std::string path = reinterpret_cast<const char*>(file);
      if (isReadableFile(path)) found = FontFile{path, index};
    }
  }
  FcConfigDestroy(config);
  return found;
#endif
}

std::optional<FontFile> FontLocator::find() { return find(builtIn()); }

std::optional<FontFile> FontLocator::find(const std::optional<FontFile>& recorded) {
  if (recorded) {
    if (isReadableFile(recorded->path)) return recorded;
    logWarning("font: {} (found when building) is gone; asking fontconfig for another CJK font", recorded->path);
  }
  if (std::optional<FontFile> asked = query()) {
    logInfo("font: using {} (face {})", asked->path, asked->index);
    return asked;
  }
  logError("font: no installed font has CJK glyphs (install fonts-wqy-microhei); text will show as boxes");
  return std::nullopt;
}

}  // namespace engine
