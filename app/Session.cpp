#include "app/Session.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Spawn.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/DataDir.h"
#include "engine/persist/SettingsCommit.h"
#include "engine/persist/SqliteSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/gameplay/GameManager.h"
#include "game/persistence/Store.h"
#include "packages/adverts/AdvertComponents.h"
#include "packages/adverts/LocalAdService.h"
#include "packages/skidmarks/SkidMarksComponents.h"
#include "packages/vehicle/VehicleComponents.h"

namespace furrow {

std::unique_ptr<Session> Session::create(const Config& config, std::string& error) {
  std::unique_ptr<Session> s(new Session());
  if (config.headless) {
    auto headless = std::make_unique<engine::HeadlessPlatform>(config.width, config.height);
    s->headless_ = headless.get();
    s->platform_ = std::move(headless);
    s->renderer_ = std::make_unique<engine::NullRenderer>();
  } else {
    engine::SdlPlatform::Options options;
    options.width = config.width;
    options.height = config.height;
    auto window = engine::SdlPlatform::create(options, error);
    if (!window) return nullptr;
    auto gl = engine::GlRenderer::create(*window, error);
    if (!gl) return nullptr;
    s->platform_ = std::move(window);
    s->renderer_ = std::move(gl);
  }

  auto sqlite = std::make_unique<engine::SqliteSettings>(
      engine::resolveDataDir(config.dataDir ? std::filesystem::path(*config.dataDir) : std::filesystem::path()));
  s->sqlite_ = sqlite.get();
  sqlite->setAfterWrite([platform = s->platform_.get()] { platform->syncData(); });
  s->settings_ = std::move(sqlite);

  s->world_ = std::make_unique<engine::World>(config.seed);
  engine::World& world = *s->world_;

  // Subsystems run their stages in the order they join: events first, the store's commit last.
  s->events_ = std::make_unique<EventPump>(*s->platform_);
  world.addSubsystem(*s->events_);
  // The pump reads the platform and queues each event for Input, whose own stage comes right
  // after it in the same frame; Input itself reads no platform, so there is one reader.
  s->input_ = std::make_unique<engine::Input>(world, nullptr);
  s->events_->listen([input = s->input_.get()](const engine::InputEvent& e) { input->inject(e); });
  s->audio_ = std::make_unique<engine::AudioSystem>(world, config.headless);
  world.addSubsystem(*s->audio_);
  s->physics_ = std::make_unique<engine::PhysicsWorld>(world);
  world.addSubsystem(*s->physics_);
  s->ui_ = std::make_unique<engine::UiSystem>(world);
  s->ui_->setScreenSize(s->platform_->width(), s->platform_->height());
  s->events_->listen([ui = s->ui_.get()](const engine::InputEvent& e) { ui->handle(e); });
  world.addSubsystem(*s->ui_);
  s->animation_ = std::make_unique<engine::AnimationSystem>(world);
  world.addSubsystem(*s->animation_);
  s->render_ = std::make_unique<engine::RenderSystem>(world, *s->renderer_, *s->platform_);
  // A frame is shown as the next one starts drawing: a screenshot taken between frames still
  // finds it in the back buffer, and a software rasteriser draws it while the next frame's
  // updates run.
  s->render_->showPreviousFrameFirst(true);
  s->render_->addOverlay([ui = s->ui_.get()](engine::Renderer& r) { ui->draw(r); });
  world.addSubsystem(*s->render_);

  s->assets_ = std::make_unique<engine::AssetLibrary>();
  world.addSubsystem(*s->assets_);
  registerEngineComponents(s->assets_->components());
  vehicle::registerVehicleComponents(s->assets_->components());
  adverts::registerAdvertComponents(s->assets_->components());
  skidmarks::registerSkidMarksComponents(s->assets_->components());
  registerGameComponents(s->assets_->components());
  engine::registerSceneFiles(world, *s->assets_);
  s->ui_->setTextureSource([assets = s->assets_.get()](std::string_view name) { return assets->texture(name); });

  s->store_ = std::make_unique<Store>(*s->settings_);
  world.addSubsystem(*s->store_);
  s->commit_ = std::make_unique<engine::SettingsCommit>(*s->settings_);
  world.addSubsystem(*s->commit_);

  // The advert service and the notice that progress is not being saved live for the whole run,
  // above every scene.
  if (engine::Object* ads = engine::spawnTemplate(world, "AdService")) {
    world.keepOnLoad(*ads);
    if (auto* service = ads->getComponent<adverts::LocalAdService>()) service->setPlatform(s->platform_.get());
  }
  if (engine::Object* notice = engine::spawnTemplate(world, "SaveNotice")) world.keepOnLoad(*notice);

  Session* self = s.get();
  s->events_->listen([self](const engine::InputEvent& e) {
    if (e.type == engine::InputEvent::Type::Quit) self->world().quit();
    if (e.type == engine::InputEvent::Type::Background) self->flush();
  });
  return s;
}

Session::~Session() { close(); }

bool Session::close() {
  if (closed_) return true;
  closed_ = true;
  // The level's savers write their state while everything they save still exists.
  if (auto* gm = GameManager::instance.get()) gm->OnApplicationQuit();
  if (world_) world_->destroyAll();
  return !settings_ || settings_->flush();
}

bool Session::dataFolderInUse() const { return sqlite_ && sqlite_->inUse(); }

void Session::frame(double realSeconds) {
  if (headless_) headless_->advance(realSeconds);
  world_->frame(realSeconds);
}

bool Session::screenshot(const std::filesystem::path& file, std::string& error) {
  return render_->screenshot(file.string(), error);
}

void Session::flush() { settings_->flush(); }

}  // namespace furrow
