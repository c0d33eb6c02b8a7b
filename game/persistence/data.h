#pragma once
// A picture cache: the picture at ImageUrl, kept between runs as PNG bytes under "text". Before
// its first frame it shows what the cache holds (T stays empty when the cache is empty or cannot
// be read); fetchImage downloads the picture again, replaces T and the cache.
//
// A download goes over http or https only, is cut off past kMaxBytes or kTimeoutSeconds, and must
// be a PNG file (checked by its signature before it is decoded). A download that fails in any of
// these ways, or whose bytes do not decode, leaves T and the cache as they were and logs why.

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/routines/Routine.h"
#include "game/gameplay/SceneCall.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The class keeps the name the game's design gives it.
class data : public engine::Component, public ICallTarget {
 public:
  static constexpr std::size_t kMaxBytes = 4u << 20;
  static constexpr float kTimeoutSeconds = 20;

  /// The picture; null until one is loaded.
  std::shared_ptr<engine::Texture> T;
  /// Where the picture is downloaded from, set in the scene.
  std::string ImageUrl;

  /// Downloads ImageUrl and caches it; a resumable routine, started by StartFetch or a scene call.
  engine::Routine fetchImage();
  void StartFetch();

  void onStart() override;
  void describe(engine::Fields& f) override;
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  /// The picture in `bytes` when they are a PNG file that decodes; null (with the reason logged)
  /// otherwise.
  std::shared_ptr<engine::Texture> decodePicture(std::span<const std::uint8_t> bytes) const;
};
