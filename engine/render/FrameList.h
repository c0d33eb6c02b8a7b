#pragma once
// What was submitted between Renderer::begin and end, in the form a backend draws it from.

#include "engine/render/Billboard.h"
#include "engine/render/FrameSettings.h"
#include "engine/render/QuadVertex.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

/// One view of the 3D scene: where it is seen from, and what it draws.
struct FrameView {
  /// One sub-mesh with its material.
  struct MeshDraw {
    const Mesh* mesh;
    std::size_t subMesh;
    const Material* material;
    glm::mat4 world;
    bool receiveShadows;
  };
  /// A run of `billboards` drawn with one material (null: the default particle look).
  struct ParticleBatch {
    std::size_t first, count;
    const Material* material;
  };

  FrameSettings settings;
  std::vector<MeshDraw> meshes;
  std::vector<Billboard> billboards;
  std::vector<ParticleBatch> particleBatches;

  void clear();
};

/// A view drawn into a render target (Texture::renderTarget) rather than the screen.
struct TargetView : FrameView {
  const Texture* target = nullptr;
};

/// The screen's view, the 2D quads drawn over it, and the views drawn into textures before it.
struct FrameList : FrameView {
  /// A run of `quadVertices` (four per quad) drawn with one texture (null: white) and scissor.
  struct QuadBatch {
    std::size_t first, count;
    const Texture* texture;
    std::optional<PixelRect> scissor;
  };

  /// One sub-mesh drawn into the sun's shadow map only.
  struct CasterDraw {
    const Mesh* mesh;
    std::size_t subMesh;
    glm::mat4 world;
  };

  /// The screen's shadow casters; target views have no shadows.
  std::vector<CasterDraw> casters;
  std::vector<QuadVertex> quadVertices;
  std::vector<QuadBatch> quadBatches;
  /// In the order they were begun; all are drawn before the screen, so its quads can show them.
  std::vector<TargetView> targets;

  void clear();
};

}  // namespace engine
