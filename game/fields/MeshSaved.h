#pragma once
// A data asset holding the per-vertex data painted onto a mesh before run time, as a JSON file
// under assets/ (its path is what a CreateMesh's SavedMesh names):
//
//   {"additionalVertexStreams": {"colours": [{"r": 0.3, "g": 0.5, "b": 0.2, "a": 1}, ...]}}
//
// One colour per vertex of the mesh it is handed to, in that mesh's vertex order.

#include "engine/reflect/AssetRef.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshData.h"

#include <optional>

namespace engine {
class AssetLibrary;
}

struct MeshSaved {
  engine::MeshData additionalVertexStreams;

  void describe(engine::Fields& f) { f("additionalVertexStreams", additionalVertexStreams); }

  /// The asset at `path` in the library's folder; none, with the file and the reason logged,
  /// when it is missing or does not read as a MeshSaved.
  static std::optional<MeshSaved> Load(const engine::AssetLibrary& library, const engine::AssetRef& path);
};
