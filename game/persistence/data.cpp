/*
 * Shows a cached picture at start and replaces it by a download on request. StartFetch runs
 * fetchImage as a routine, which waits for the request, decodes the body, sets T and then stores
 * the picture. Cached and downloaded bytes pass through the same decodePicture, so both meet the
 * same checks.
 */
#include "game/persistence/data.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpRequest.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

const CallTable<data>& callTable() {
  static const CallTable<data> table = [] {
    CallTable<data> t;
    // Mapped to StartFetch because fetchImage only returns a Routine, which has to be handed to
    // startRoutine to be resumed over the frames.
    t.add("fetchImage", &data::StartFetch);
    return t;
  }();
  return table;
}

}  // namespace

std::shared_ptr<engine::Texture> data::decodePicture(std::span<const std::uint8_t> bytes) const {
  // The size is tested first because std::equal reads eight bytes from bytes.begin() without an
  // end of its own; a 5-byte input stops here.
  if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    engine::logWarning("{}: the picture is not a PNG file; kept the one before", object().path());
    return nullptr;
  }
  std::string why;
  std::optional<engine::Texture> picture = engine::Texture::decodePng(bytes, &why);
  if (!picture) {
    engine::logWarning("{}: the picture does not decode ({}); kept the one before", object().path(), why);
    return nullptr;
  }
  return std::make_shared<engine::Texture>(std::move(*picture));
}

void data::onStart() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  DataHandler::dataName = StoredKeys::text().text();
  const std::vector<std::uint8_t> bytes = DataHandler::GetArray<std::uint8_t>(*settings);
  // An empty cache is normal before the first download, so it returns without the warning
  // decodePicture would log.
  if (bytes.empty()) return;
  if (auto picture = decodePicture(bytes)) T = std::move(picture);
}

void data::StartFetch() { startRoutine(fetchImage()); }

engine::Routine data::fetchImage() {
  const std::unique_ptr<engine::HttpRequest> request =
      engine::HttpRequest::get(ImageUrl, {.maxBytes = kMaxBytes, .timeoutSeconds = kTimeoutSeconds});
  while (request->poll() == engine::HttpRequest::State::Running) co_await engine::nextFrame();
  if (request->state() == engine::HttpRequest::State::Failed) {
    engine::logWarning("{}: the picture was not downloaded: {}", object().path(), request->error());
    co_return;
  }
  std::shared_ptr<engine::Texture> picture = decodePicture(request->body());
  if (!picture) co_return;
  // T is set before the store is looked up, so a world without a store still gets the picture for
  // this run.
  T = std::move(picture);
  if (engine::Settings* settings = Store::of(world())) {
    // The cache gets the decoded picture encoded again, not the body as received.
    const std::vector<std::uint8_t> png = T->encodePng();
    DataHandler::dataName = StoredKeys::text().text();
    DataHandler::Save(*settings, std::span<const std::uint8_t>(png));
  }
}

void data::describe(engine::Fields& f) { f("ImageUrl", ImageUrl); }

bool data::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool data::HasCall(std::string_view operation) const { return callTable().has(operation); }
