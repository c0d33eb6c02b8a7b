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

struct FrameList {
  /// One sub-mesh with its material.
  struct MeshDraw {
    const Mesh* mesh;
    std::size_t subMesh;
    const Material* material;
    glm::mat4 world;
    bool receiveShadows;
  };
  /// One sub-mesh drawn into the shadow map only.
  struct CasterDraw {
    const Mesh* mesh;
    std::size_t subMesh;
    glm::mat4 world;
  };
  /// A run of `billboards` drawn with one material (null: the default particle look).
  struct ParticleBatch {
    std::size_t first, count;
    const Material* material;
  };
  /// A run of `quadVertices` (four per quad) drawn with one texture (null: white) and scissor.
  struct QuadBatch {
    std::size_t first, count;
    const Texture* texture;
    std::optional<PixelRect> scissor;
  };

  FrameSettings settings;
  std::vector<MeshDraw> meshes;
  std::vector<CasterDraw> casters;
  std::vector<Billboard> billboards;
  std::vector<ParticleBatch> particleBatches;
  std::vector<QuadVertex> quadVertices;
  std::vector<QuadBatch> quadBatches;

  void clear();
};

}  // namespace engine
