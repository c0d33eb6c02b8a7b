/*
 * Stores the times of each recorded frame and reduces them to a table on request. record also
 * writes a JSON line when a stream was given, but summary reads only the stored frames, so it
 * works without one and can be called repeatedly. The two tables of member pointers decide which
 * stages get a row and in what order, with input before them and the frame total last.
 */
#include "engine/core/FrameProfile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Spread {
  double median = 0, p99 = 0, max = 0;
};

// Nearest-rank percentiles: every figure is a time some frame really took.
Spread spread(std::vector<double> samples) {
  // Reached when no recorded frame had a physics step: the row shows zeros, and back() is not
  // called on an empty vector.
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  auto rank = [&](double p) {
    const auto n = static_cast<double>(samples.size());
    // The rank counts from 1 and the index from 0. With 10 samples the median is rank 5, index 4,
    // and p99 is ceil(9.9) = 10, the maximum; p99 can fall below the maximum only from 100 samples
    // up. The lower bound of 1 keeps the unsigned subtraction from wrapping.
    const auto i = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return samples[std::min(i, samples.size() - 1)];
  };
  return {rank(0.5), rank(0.99), samples.back()};
}

struct Stage {
  const char* name;
  double FrameTimes::*field;
};

// The stages after the physics steps, in frame order.
constexpr Stage kLaterStages[] = {
    {"start", &FrameTimes::start},   {"ui", &FrameTimes::ui},
    {"update", &FrameTimes::update}, {"routines", &FrameTimes::routines},
    {"late", &FrameTimes::late},     {"animation", &FrameTimes::animation},
    {"render", &FrameTimes::render}, {"end", &FrameTimes::end},
};

struct StepStage {
  const char* name;
  double FrameTimes::Step::*field;
};

constexpr StepStage kStepStages[] = {
    {"step hooks", &FrameTimes::Step::hooks},
    {"step simulation", &FrameTimes::Step::simulation},
    {"step routines", &FrameTimes::Step::routines},
};

}  // namespace

void FrameProfile::record(std::int64_t frame, const FrameTimes& t) {
  frames_.push_back(t);
  if (!lines_) return;
  std::string steps;
  for (const FrameTimes::Step& s : t.steps) {
    if (!steps.empty()) steps += ',';
    // Doubled braces are fmt's escape for literal ones.
    steps += fmt::format(R"({{"hooks":{:.4f},"simulation":{:.4f},"routines":{:.4f}}})", s.hooks, s.simulation, s.routines);
  }
  *lines_ << fmt::format(R"({{"frame":{},"total":{:.4f},"input":{:.4f},"steps":[{}],"dropped":{},"start":{:.4f},)"
                         R"("ui":{:.4f},"update":{:.4f},"routines":{:.4f},"late":{:.4f},"animation":{:.4f},)"
                         R"("render":{:.4f},"end":{:.4f}}})",
                         frame, t.total, t.input, steps, t.dropped, t.start, t.ui, t.update, t.routines, t.late,
                         t.animation, t.render, t.end)
          << '\n';
}

std::string FrameProfile::summary() const {
  std::string out = fmt::format("frame profile of {} frames (milliseconds)\n{:<16} {:>9} {:>9} {:>9}\n", frames_.size(),
                                "stage", "median", "p99", "max");
  auto row = [&](const char* name, std::vector<double> samples) {
    const Spread s = spread(std::move(samples));
    out += fmt::format("{:<16} {:>9.3f} {:>9.3f} {:>9.3f}\n", name, s.median, s.p99, s.max);
  };
  auto perFrame = [&](double FrameTimes::*field) {
    std::vector<double> v;
    for (const FrameTimes& f : frames_) v.push_back(f.*field);
    return v;
  };
  row("input", perFrame(&FrameTimes::input));
  for (const StepStage& st : kStepStages) {
    std::vector<double> v;
    for (const FrameTimes& f : frames_) {
      // Steps of all frames are pooled: frames with 2, 0 and 1 steps give three samples, so a
      // frame without steps adds no zero.
      for (const FrameTimes::Step& s : f.steps) v.push_back(s.*st.field);
    }
    row(st.name, std::move(v));
  }
  for (const Stage& st : kLaterStages) row(st.name, perFrame(st.field));
  row("frame", perFrame(&FrameTimes::total));
  return out;
}

}  // namespace engine
