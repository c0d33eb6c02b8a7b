#pragma once
// A component and a subsystem that write every hook they hear into one shared list, so a test
// can read the order in which the world called them.

#include "engine/core/Component.h"
#include "engine/core/Subsystem.h"

#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onPhysicsStep() override { note("physics"); }
  void onLateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& what) { journal_.push_back(name_ + ":" + what); }

 private:
  Journal& journal_;
  std::string name_;
};

class StageRecorder : public engine::Subsystem {
 public:
  explicit StageRecorder(Journal& journal) : journal_(journal) {}
  void readInput() override { journal_.push_back("input"); }
  void simulate(float) override { journal_.push_back("simulate"); }
  void pointerEvents() override { journal_.push_back("pointer"); }
  void animate() override { journal_.push_back("animate"); }
  void render() override { journal_.push_back("render"); }
  void endFrame() override { journal_.push_back("endFrame"); }

 private:
  Journal& journal_;
};

}  // namespace enginetest
