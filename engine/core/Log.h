#pragma once
// The engine's log: levelled lines to stderr, or to a sink that tests install to capture them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void write(LogLevel level, std::string_view text);
  /// Lines below this level are dropped before they reach the sink.
  static void setThreshold(LogLevel level);
  static LogLevel threshold();
  /// Replaces the destination of every line; an empty sink restores stderr. Returns the old sink.
  static Sink setSink(Sink sink);

  static std::string_view levelName(LogLevel level);
};

template <class... Args>
void logDebug(fmt::format_string<Args...> f, Args&&... args) {
  if (Log::threshold() <= LogLevel::Debug) Log::write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... args) {
  if (Log::threshold() <= LogLevel::Info) Log::write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logWarning(fmt::format_string<Args...> f, Args&&... args) {
  Log::write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> f, Args&&... args) {
  Log::write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

/// Captures log lines for as long as it lives (tests use it to check what was reported).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  /// True when some line at or above `level` contains `fragment`.
  bool contains(std::string_view fragment, LogLevel level = LogLevel::Debug) const;

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
  LogLevel previousThreshold_;
};

}  // namespace engine
