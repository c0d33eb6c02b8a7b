#pragma once
// Described types for the reflection tests: one record holding every supported field kind, a
// plain struct described by a free function, and components that refer to each other.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/AssetRef.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace reflecttest {

enum class Weather : std::uint8_t { Sunny, Rain, Snow };

// A plain struct that cannot grow a member function: described from outside.
struct CheckPoint {
  glm::vec3 position{0};
  float radius = 1;
  friend bool operator==(const CheckPoint&, const CheckPoint&) = default;
};
inline void describe(engine::Fields& f, CheckPoint& p) {
  f("position", p.position);
  f("radius", p.radius);
}

class Probe;

struct Everything {
  bool flag = false;
  int count = 0;
  std::uint8_t byte = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Weather weather = Weather::Sunny;
  glm::vec2 uv{0};
  glm::vec3 offset{0};
  glm::vec4 plane{0};
  glm::quat turn{1, 0, 0, 0};
  engine::Color tint;
  CheckPoint start;
  std::array<int, 3> triple{};
  std::vector<CheckPoint> route;
  std::map<std::string, float> prices;
  std::vector<std::vector<int>> grid;
  engine::AssetRef sound;
  engine::TemplateRef crate;
  engine::Ref<engine::Object> target;
  engine::Ref<Probe> probe;

  void describe(engine::Fields& f) {
    f("flag", flag);
    f("count", count);
    f("byte", byte);
    f("big", big);
    f("ratio", ratio);
    f("precise", precise);
    f("label", label);
    f("weather", weather);
    f("uv", uv);
    f("offset", offset);
    f("plane", plane);
    f("turn", turn);
    f("tint", tint);
    f("start", start);
    f("triple", triple);
    f("route", route);
    f("prices", prices);
    f("grid", grid);
    f("sound", sound);
    f("crate", crate);
    f("target", target);
    f("probe", probe);
  }
  friend bool operator==(const Everything&, const Everything&) = default;
};

// Values every field kind can tell apart from its default.
inline Everything filled() {
  Everything e;
  e.flag = true;
  e.count = -42;
  e.byte = 255;
  e.big = 9007199254740993;  // not representable as a double: integers must not pass through one
  e.ratio = 0.1f;
  e.precise = 1.0 / 3.0;
  e.label = "Gr\xC3\xBCn \"field\"";
  e.weather = Weather::Snow;
  e.uv = {0.25f, 0.75f};
  e.offset = {1, -2, 3.5f};
  e.plane = {0, 1, 0, -4};
  e.turn = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);  // w first in glm's constructor
  e.tint = {1, 0.90588236f, 0.5058824f, 1};
  e.start = {{7, 8, 9}, 2.5f};
  e.triple = {3, 1, 2};
  e.route = {{{1, 0, 0}, 1}, {{2, 0, 0}, 0.5f}};
  e.prices = {{"wheat", 12.5f}, {"corn", 120}};
  e.grid = {{1, 2}, {}, {3}};
  e.sound = {"sounds/horn.json"};
  e.crate = {"Crate"};
  return e;
}

class Probe : public engine::Component {
 public:
  float speed = 1;
  std::vector<glm::vec3> points;
  CheckPoint home;
  engine::Ref<engine::Object> target;
  engine::Ref<Probe> partner;
  std::vector<engine::Ref<engine::Object>> watched;
  int created = 0;  // state, not a setting: not described

  void describe(engine::Fields& f) override {
    f("speed", speed);
    f("points", points);
    f("home", home);
    f("target", target);
    f("partner", partner);
    f("watched", watched);
  }
  void onCreate() override { ++created; }
};

// Derives from a described component and extends its fields.
class LoudProbe : public Probe {
 public:
  float volume = 0.5f;
  void describe(engine::Fields& f) override {
    Probe::describe(f);
    f("volume", volume);
  }
};

class Plain : public engine::Component {};

}  // namespace reflecttest
