#pragma once
// Where the time of each frame goes, stage by stage (the stages of World::frame). A world with a
// profile attached measures every stage of every frame; the profile writes one JSON line per
// frame (times in milliseconds) and keeps the samples for a summary of median, 99th percentile
// and maximum per stage.
//
//   {"frame":12,"total":3.1,"input":0.02,"steps":[{"hooks":0.4,"simulation":1.2,"routines":0}],
//    "dropped":0,"start":0,"ui":0.1,"update":0.3,"routines":0.05,"late":0.02,"animation":0.1,
//    "render":0.6,"end":0.2}
//
// "steps" has one entry per physics step of the frame: its hooks (onPhysicsStep), its simulation
// (the physics, contacts and their hooks) and the routines resumed after it. "dropped" counts
// the steps the frame's step cap left out. "end" is the end of the frame: destructions, a scene
// load, and the subsystems' end of frame (the settings store's commit).

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

struct FrameTimes {
  struct Step {
    double hooks = 0, simulation = 0, routines = 0;
  };
  double input = 0, start = 0, ui = 0, update = 0, routines = 0, late = 0, animation = 0, render = 0, end = 0;
  double total = 0;
  std::vector<Step> steps;
  int dropped = 0;
};

class FrameProfile {
 public:
  /// Lines go to `lines` when it is given; the samples are kept either way.
  explicit FrameProfile(std::ostream* lines = nullptr) : lines_(lines) {}

  void record(std::int64_t frame, const FrameTimes& times);
  std::size_t frames() const { return frames_.size(); }
  /// A table: per stage (physics stages per step), the median, 99th percentile and maximum.
  std::string summary() const;

 private:
  std::ostream* lines_;
  std::vector<FrameTimes> frames_;
};

}  // namespace engine
