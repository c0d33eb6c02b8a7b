// Fields at the sizes the game meets them.
//
// Painting: a painter paints a 10,000-vertex ground once per physics step, moving along rows as
// an implement does. kr_Surface looks only at the vertices its grid puts near the hit; the plain
// scan tests every vertex and hands the mesh the whole colour array, as a surface without an
// index would. Both are checked to paint exactly the same vertices before they are timed.
//
// A field of 4,096 tiles (the shipped tile template: a trigger and a MainTile): a frame of 1/50 s
// (one physics step each) and the physics step alone, idle, with a ploughing implement's trigger
// driving over the tiles, and with every tile growing a crop; against a world with no tiles.
//
//   build/default/bench/fields/game_fields_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Spawn.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameComponents.h"
#include "game/fields/CreateField.h"
#include "game/fields/FieldsManager.h"
#include "game/fields/MainTile.h"
#include "game/fields/kr_Surface.h"

#include <benchmark/benchmark.h>
#include <glm/gtx/norm.hpp>

#include <cmath>
#include <memory>

namespace {

// ---- Painting ----

struct Ground {
  engine::World world;
  kr_Surface* surface = nullptr;

  Ground() {
    engine::Object& o = world.createObject("Fields");
    // 100 x 100 vertices about a metre apart.
    o.addComponent<engine::MeshRenderer>().meshShape = engine::MeshShape::plane(99, 99, 99, 99);
    surface = &o.addComponent<kr_Surface>();
    surface->ChangeWholeColor({0, 0, 0, 0});
  }
};

/// Where the painter is at step `i`: rows across the ground, as an implement works a field.
glm::vec3 painterAt(int i) {
  const float along = static_cast<float>(i % 400) * 0.25f - 49.5f;
  const float row = static_cast<float>((i / 400) % 33) * 3.0f - 48;
  return {(i / 400) % 2 ? -along : along, 0, row};
}

/// Every vertex tested, and the whole colour array handed to the mesh.
void paintByScan(kr_Surface& s, const glm::vec3& point, float sqrRadius, const engine::Color& colour) {
  const glm::vec3 p = s.transform().inverseTransformPoint(point);
  for (std::size_t i = 0; i < s.vertices.size(); ++i) {
    if (sqrRadius > glm::distance2(s.vertices[i], p)) s.colors[i] = colour;
  }
  std::vector<glm::vec4> stream;
  stream.reserve(s.colors.size());
  for (const engine::Color& c : s.colors) stream.emplace_back(c.r, c.g, c.b, c.a);
  s.mesh->setColours(std::move(stream));
}

void paintByIndex(kr_Surface& s, const glm::vec3& point, float sqrRadius, const engine::Color& colour) {
  s.ColorModification(point, sqrRadius, colour);
}

/// False when the two ways paint different vertices along a long path.
bool paintTheSame(float radius) {
  Ground indexed, scanned;
  for (int i = 0; i < 20000; ++i) {
    const engine::Color c{static_cast<float>(i % 3), 1, 0, 0};
    paintByIndex(*indexed.surface, painterAt(i), radius * radius, c);
    paintByScan(*scanned.surface, painterAt(i), radius * radius, c);
  }
  return indexed.surface->colors == scanned.surface->colors;
}

template <void (*Paint)(kr_Surface&, const glm::vec3&, float, const engine::Color&)>
void PaintGround(benchmark::State& state) {
  const float radius = static_cast<float>(state.range(0)) / 100.0f;
  if (!paintTheSame(radius)) {
    state.SkipWithError("the index and the scan painted different vertices");
    return;
  }
  Ground g;
  benchmark::DoNotOptimize(g.surface->vertices.size());
  int i = 0;
  for (auto _ : state) {
    Paint(*g.surface, painterAt(i++), radius * radius, {1, 0, 0, 0});
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(g.surface->vertices.size());
}
// Radius in hundredths of a metre: a painter's strip, and a wide one.
BENCHMARK_TEMPLATE(PaintGround, paintByScan)->Arg(75)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PaintGround, paintByIndex)->Arg(75)->Arg(300)->Unit(benchmark::kMicrosecond);

// ---- A field of 4,096 tiles ----

enum class Field { None, Idle, Worked, Growing };

/// Ploughs every unploughed tile its trigger meets, as a cultivator's receiver does.
class Plough : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override {
    if (!other.object().compareTag("FieldPatch")) return;
    if (MainTile* tile = other.getComponent<MainTile>(); tile && !tile->isPlough) tile->Ploughing();
  }
};

struct Farm {
  static constexpr int kSide = 64;
  engine::AssetLibrary library;
  engine::World world;
  engine::PhysicsWorld physics{world};
  engine::Object* implement = nullptr;
  int step = 0;

  explicit Farm(Field field) {
    engine::registerEngineComponents(library.components());
    registerGameComponents(library.components());
    world.addSubsystem(library);
    engine::Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {1000, 1, 1000};
    if (field == Field::None) return;

    auto& manager = world.createObject("FarmFields").addComponent<FieldsManager>();
    engine::Object& tag = world.createObject("Field0");
    auto& list = tag.addComponent<CreateField>();
    manager.ActiveFields.emplace_back(&tag);
    for (int i = 0; i < kSide * kSide; ++i) {
      engine::Object* tile = engine::spawnTemplate(world, "Fields/Tile");
      tile->transform().setPosition({static_cast<float>(i % kSide) * 2 - kSide, 0.02f, static_cast<float>(i / kSide) * 2 - kSide});
      auto* m = tile->getComponent<MainTile>();
      m->Manager = &manager;
      list.allTiles.emplace_back(tile);
      if (field == Field::Growing) {
        m->GrowthTim = 1e6f;  // still growing however long the benchmark runs
        m->Seeding(PlantsName::Wheat);
        m->Planting();
      }
    }
    if (field == Field::Worked) {
      implement = &world.createObject("Cultivator");
      implement->addComponent<engine::RigidBody>().isKinematic = true;
      auto& trigger = implement->addComponent<engine::BoxCollider>();
      trigger.isTrigger = true;
      trigger.size = {3, 0.5f, 1};
      implement->addComponent<Plough>();
    }
    world.runFrames(5, 0.02);
  }

  void advance() {
    if (implement) {
      // Across the field at 5 m/s, row after row.
      const float along = static_cast<float>(step % 1280) * 0.1f - kSide;
      const float row = static_cast<float>((step / 1280) % 42) * 3.0f - kSide;
      implement->transform().setPosition({along, 0.4f, row});
    }
    ++step;
  }
};

void FieldFrame(benchmark::State& state) {
  Farm farm(static_cast<Field>(state.range(0)));
  for (auto _ : state) {
    farm.advance();
    farm.world.frame(0.02);  // one physics step per frame
  }
}
BENCHMARK(FieldFrame)
    ->ArgName("field")
    ->Arg(static_cast<int>(Field::None))
    ->Arg(static_cast<int>(Field::Idle))
    ->Arg(static_cast<int>(Field::Worked))
    ->Arg(static_cast<int>(Field::Growing))
    ->Unit(benchmark::kMicrosecond);

void FieldPhysicsStep(benchmark::State& state) {
  Farm farm(static_cast<Field>(state.range(0)));
  for (auto _ : state) {
    farm.advance();
    farm.physics.simulate(0.02f);
  }
}
BENCHMARK(FieldPhysicsStep)
    ->ArgName("field")
    ->Arg(static_cast<int>(Field::None))
    ->Arg(static_cast<int>(Field::Idle))
    ->Arg(static_cast<int>(Field::Worked))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
