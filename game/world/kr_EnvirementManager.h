#pragma once
// Dresses the scene as a snowy or a forest landscape. Before the first frame it hides the falling
// snow and makes SnowSkyBox the scene's sky (in both landscapes). Then, every frame, the snowy
// landscape shows the falling snow and its own objects, hides the forest's and gives the road and
// its verges the snow textures; the forest landscape shows its own objects, hides the falling
// snow and gives the road and verges the forest textures. The road is tinted darker in the forest
// (0.4 grey) than in the snow (0.55 grey). The forest does not hide the snowy objects: a scene
// keeps them switched off in its file.
//
// The road and verge materials are shared: each SharedMaterial is made once at creation and
// handed as one instance to every renderer it lists (as the renderer's first material), so what
// the landscape does to it shows on all of them (a ground plane listed under RoadSides turns white in the snow). A renderer whose
// own material settings change later draws its own material again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/kr_EName.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

class kr_EnvirementManager : public engine::Component {
 public:
  /// A material the landscape shares among renderers, as the scene writes it: the look it starts
  /// with (shader, colour, a PNG main texture from the asset folder and its tiling) and the
  /// renderers that draw with it.
  struct SharedMaterial {
    engine::MaterialSettings settings;
    engine::AssetRef texture;
    /// How often the texture repeats across a renderer's surface.
    glm::vec2 tiling{1, 1};
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    /// The one instance, made at creation.
    std::shared_ptr<engine::Material> material;

    void describe(engine::Fields& f);
  };

  // Settings.
  kr_EName EnvirementName = kr_EName::Snow;
  SharedMaterial SnowSkyBox;
  /// Carried for the scene; no operation uses it.
  SharedMaterial ForestSkyBox;
  SharedMaterial RoadSides;
  SharedMaterial Road;
  engine::AssetRef SnowTexture;
  engine::AssetRef SnowRoadTexture;
  engine::AssetRef ForestRoadTexture;
  engine::AssetRef ForestSideTexture;
  engine::Ref<engine::Object> SnowEnvirementEelemets;
  engine::Ref<engine::Object> SnowFall;
  engine::Ref<engine::Object> ForestEnvirementElements;

  /// Hides the falling snow.
  void hideSnowEniverment();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void describe(engine::Fields& f) override;

 private:
  /// The PNG at `ref` in the asset folder, named by its path; null for none or when unreadable.
  std::shared_ptr<engine::Texture> load(const engine::AssetRef& ref) const;
  void make(SharedMaterial& m) const;
  void dress(const std::shared_ptr<engine::Texture>& road, float roadGrey,
             const std::shared_ptr<engine::Texture>& sides);

  std::shared_ptr<engine::Texture> snowTexture_;
  std::shared_ptr<engine::Texture> snowRoadTexture_;
  std::shared_ptr<engine::Texture> forestRoadTexture_;
  std::shared_ptr<engine::Texture> forestSideTexture_;
};
