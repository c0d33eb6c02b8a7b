/*
 * Drops messages below a threshold and passes the rest to the sink, or to stderr when there is
 * none. Sink and threshold are one state for the whole program; LogCapture replaces both while it
 * lives and restores them when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  LogLevel threshold = LogLevel::Info;
};

LogState& state() {
  // Built on first use, so logging during static initialization finds it ready.
  static LogState s;
  return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  if (level < s.threshold) return;
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level).data(), static_cast<int>(text.size()), text.data());
}

void Log::setThreshold(LogLevel level) { state().threshold = level; }

LogLevel Log::threshold() { return state().threshold; }

Log::Sink Log::setSink(Sink sink) {
  Sink old = std::move(state().sink);
  state().sink = std::move(sink);
  return old;
}

std::string_view Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogCapture::LogCapture() : previousThreshold_(Log::threshold()) {
  Log::setThreshold(LogLevel::Debug);
  previous_ = Log::setSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
  Log::setSink(std::move(previous_));
  Log::setThreshold(previousThreshold_);
}

bool LogCapture::contains(std::string_view fragment, LogLevel level) const {
  for (const Line& line : lines_) {
    // The level is a minimum: asking for Warning also finds an Error line.
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
