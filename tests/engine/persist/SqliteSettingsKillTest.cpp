// A writer killed at random moments loses no write of a frame it finished. A child process writes
// frames and reports each one after its endFrame() returns; the parent kills it with SIGKILL,
// then checks the file and that every reported frame is there, and lets the next child continue
// on the same file, so later rounds also start from a file left behind by a kill.

#include "engine/persist/SqliteSettings.h"

#include "engine/core/Log.h"
#include "engine/persist/SqliteReader.h"
#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Settings;
using engine::SqliteSettings;

// Each frame rewrites one slot of several kinds; the last kSlots frames are all checkable.
constexpr int kSlots = 16;

std::string slotKey(const char* kind, int frame) { return kind + std::to_string(frame % kSlots); }
float floatOf(int frame) { return static_cast<float>(frame) * 0.5f; }
std::string textOf(int frame) { return "frame " + std::to_string(frame); }
// Long enough that a frame spans pages and the log fills up, so kills also land inside checkpoints.
std::string bulkOf(int frame) { return std::string(3000, static_cast<char>('a' + frame % 26)) + std::to_string(frame); }

void writeFrame(Settings& s, int frame) {
  s.setInt("frame", frame);
  s.setInt(slotKey("int", frame), frame);
  s.setFloat(slotKey("float", frame), floatOf(frame));
  s.setString(slotKey("text", frame), textOf(frame));
  s.setString(slotKey("bulk", frame), bulkOf(frame));
  // A key that changes kind every frame.
  if (frame % 2 == 0) {
    s.setInt("shifty", frame);
  } else {
    s.setString("shifty", textOf(frame));
  }
}

[[noreturn]] void runWriter(const fs::path& dir, int reportFd) {
  engine::Log::setThreshold(engine::LogLevel::Warning);
  SqliteSettings s(dir);
  if (!s.onDisk()) _exit(2);
  int frame = s.getInt("frame");
  const auto giveUp = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < giveUp) {
    ++frame;
    writeFrame(s, frame);
    s.endFrame();
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(3);
  }
  _exit(4);
}

// Reads reports until the deadline; then the caller kills the writer and drains the rest.
void readReports(int fd, Clock::time_point until, std::string& bytes) {
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void drainReports(int fd, std::string& bytes) {
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
}

int lastReported(const std::string& bytes, int fallback) {
  if (bytes.size() < sizeof(int)) return fallback;
  int frame;
  std::memcpy(&frame, bytes.data() + (bytes.size() / sizeof(int) - 1) * sizeof(int), sizeof frame);
  return frame;
}

// Checks the file a killed writer left: it passes the integrity check, and holds every frame the
// writer reported (`stored` is the last frame found), complete.
void checkFile(const fs::path& dir, int reported, int& stored) {
  test::SqliteReader raw(dir / "settings.sqlite3");
  ASSERT_TRUE(raw.ok());
  raw.leaveLogOnClose();
  ASSERT_EQ(raw.integrity(), "ok");
  // Opened while `raw` is open, so closing it leaves the log for the next writer to recover.
  SqliteSettings s(dir);
  ASSERT_TRUE(s.onDisk());
  stored = s.getInt("frame");
  // The writer may finish one more frame than it got to report.
  ASSERT_GE(stored, reported) << "a reported frame was lost";
  ASSERT_LE(stored, reported + 1);
  for (int frame = std::max(1, stored - kSlots + 1); frame <= stored; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(s.getInt(slotKey("int", frame)), frame);
    ASSERT_EQ(s.getFloat(slotKey("float", frame)), floatOf(frame));
    ASSERT_EQ(s.getString(slotKey("text", frame)), textOf(frame));
    ASSERT_EQ(s.getString(slotKey("bulk", frame)), bulkOf(frame));
  }
  if (stored > 0 && stored % 2 == 0) {
    ASSERT_EQ(s.getInt("shifty"), stored);
    ASSERT_EQ(s.getString("shifty"), "");
  } else if (stored > 0) {
    ASSERT_EQ(s.getString("shifty"), textOf(stored));
    ASSERT_EQ(s.getInt("shifty"), 0);
  }
}

TEST(SqliteSettingsKill, AKilledWriterLosesNoFinishedFrame) {
  test::TempDir dir;
  const fs::path file = dir / "settings.sqlite3";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Mostly mid-stream; now and then so early that the writer is still opening the file.
  std::uniform_int_distribution<int> killAfterMs(0, 40);

  constexpr int kRounds = 30;
  const auto stopBy = Clock::now() + std::chrono::seconds(15);
  int reported = 0;
  int rounds = 0;
  int framesWritten = 0;
  int roundsLeavingALog = 0;
  for (; rounds < kRounds && Clock::now() < stopBy; ++rounds) {
    SCOPED_TRACE("round " + std::to_string(rounds));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runWriter(dir.path(), fds[1]);
    }
    close(fds[1]);

    std::string reports;
    readReports(fds[0], Clock::now() + std::chrono::milliseconds(killAfterMs(random)), reports);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    drainReports(fds[0], reports);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself, status " << status;
    int previous = reported;
    reported = lastReported(reports, reported);
    framesWritten += reported - previous;

    if (!fs::exists(file)) {
      ASSERT_EQ(reported, 0) << "frames were reported but there is no file";
      continue;
    }
    int stored = 0;
    ASSERT_NO_FATAL_FAILURE(checkFile(dir.path(), reported, stored));
    if (fs::exists(fs::path(file) += "-wal")) ++roundsLeavingALog;
    reported = stored;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  EXPECT_GE(rounds, 10) << "too few rounds in the time allowed to mean much";
  EXPECT_GT(framesWritten, 0);
  RecordProperty("rounds", rounds);
  RecordProperty("frames", framesWritten);
  RecordProperty("roundsLeavingALog", roundsLeavingALog);
}

}  // namespace
