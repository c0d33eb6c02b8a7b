#pragma once
// Ties a settings store to the frame: the writes of each frame are committed together at its end,
// after destructions and a scene load, so whatever their hooks wrote lands in the same commit.

#include "engine/core/Subsystem.h"
#include "engine/persist/Settings.h"

namespace engine {

class SettingsCommit : public Subsystem {
 public:
  explicit SettingsCommit(Settings& settings) : settings_(settings) {}
  void endFrame() override { settings_.endFrame(); }

 private:
  Settings& settings_;
};

}  // namespace engine
