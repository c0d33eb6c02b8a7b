#pragma once
// The renderer's per-frame calls, shared by every backend:
//
//   renderer.begin(settings);            // camera, background, light, shadow, fog
//   renderer.drawShadowCaster(mesh, materials, world);
//   renderer.draw(mesh, materials, world);
//   renderer.drawParticles(billboards, material);
//   renderer.drawQuads(vertices, texture, scissor);
//   renderer.beginTarget(picture, mapSettings);  // a view drawn into a texture instead
//   renderer.draw(mesh, materials, world);
//   renderer.endTarget();
//   renderer.end();                       // the backend draws the frame here
//
// Submissions are recorded and drawn at end(): first every target view, each into its texture in
// the order begun, then the screen: the shadow casters into the sun's shadow map (when the
// screen's settings turn shadows on), opaque surfaces in submission order, the background
// wherever they left it showing, transparent ones from far to near, particles, then 2D quads on
// top in submission order, so a quad can show a picture drawn in the same frame. A target view
// holds meshes and particles only, and has no shadows.
// Meshes, materials and textures are referred to, not copied, and must outlive end(); billboards
// and quad vertices are copied. Misuse (a call outside a frame, bad mesh data, a quad inside a
// target view, a target that is not a render target) is logged and the submission dropped, never
// drawn half.

#include "engine/render/Billboard.h"
#include "engine/render/FrameList.h"
#include "engine/render/FrameSettings.h"
#include "engine/render/QuadVertex.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace engine {

class Material;
class Mesh;

class Renderer {
 public:
  /// Counts of one frame's submissions.
  struct Stats {
    std::uint32_t meshDraws = 0;     ///< draw() calls that were accepted
    std::uint32_t subMeshDraws = 0;  ///< sub-meshes drawn (one per material in use)
    std::uint64_t triangles = 0;
    std::uint32_t shadowCasters = 0;  ///< sub-meshes drawn into the shadow map
    std::uint64_t shadowTriangles = 0;
    std::uint32_t particleBatches = 0;
    std::uint32_t billboards = 0;
    std::uint32_t quads = 0;
    std::uint32_t quadBatches = 0;  ///< after merging neighbours with the same texture and scissor
    std::uint32_t targetViews = 0;  ///< views drawn into textures
    std::uint32_t rejected = 0;     ///< submissions dropped as misuse
  };

  virtual ~Renderer() = default;

  void begin(const FrameSettings& settings);
  /// Draws sub-mesh i with materials[i]; sub-meshes without a material (or with a null one) are
  /// skipped, materials past the last sub-mesh are ignored. `receiveShadows` false keeps the
  /// sun's shadow off this mesh.
  void draw(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials, const glm::mat4& world,
            bool receiveShadows = true);
  /// Every sub-mesh with the same material.
  void draw(const Mesh& mesh, const Material& material, const glm::mat4& world, bool receiveShadows = true);
  /// Puts the mesh into the sun's shadow map (not on screen): each sub-mesh whose material is
  /// opaque. Ignored while the frame's shadow is off. A caster need not be in view: what lies
  /// beside the view can throw a shadow into it. Casters always go to the screen's map, even
  /// while a target view is being filled.
  void drawShadowCaster(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials, const glm::mat4& world);
  void drawParticles(std::span<const Billboard> billboards, const Material* material = nullptr);
  /// Vertices come four to a quad: top-left, top-right, bottom-right, bottom-left. The scissor, in
  /// pixels from the top left, clips these quads only.
  void drawQuads(std::span<const QuadVertex> vertices, const Texture* texture = nullptr,
                 std::optional<PixelRect> scissor = std::nullopt);
  /// Until endTarget(), draw() and drawParticles() go into a view of `settings` drawn into
  /// `target`, a render target of the right size (Texture::renderTarget). A target that is not
  /// one, or a second beginTarget before endTarget, is refused: its submissions are dropped.
  void beginTarget(const Texture& target, const FrameSettings& settings);
  void endTarget();
  void end();

  /// The frame last finished by end(), rows top first; call it before the platform presents the
  /// frame. Nothing when the backend draws no pixels.
  virtual std::optional<Texture> screenshot() = 0;

  bool inFrame() const { return inFrame_; }
  /// Counts of the frame in progress, or of the last one after end().
  const Stats& stats() const { return stats_; }
  std::uint64_t framesEnded() const { return framesEnded_; }

 protected:
  /// Draws a whole frame; called by end().
  virtual void render(const FrameList& frame) = 0;

 private:
  bool accept(const char* call);
  bool usable(const Mesh& mesh);
  void addSubMesh(const Mesh& mesh, std::size_t subMesh, const Material* material, const glm::mat4& world,
                  bool receiveShadows);

  FrameList frame_;
  /// Where draw() and drawParticles() go: the screen's view, a target view, or nowhere while it
  /// points at `refused_`, which stays empty.
  FrameView* view_ = &frame_;
  FrameView refused_;
  Stats stats_;
  bool inFrame_ = false;
  std::uint64_t framesEnded_ = 0;
};

}  // namespace engine
