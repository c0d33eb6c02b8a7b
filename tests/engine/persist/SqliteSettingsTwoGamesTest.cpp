// Two running games on one data folder, as two processes: the one that came second reads the
// first one's progress and saves nothing, so a stale copy never overwrites a newer one.

#include "engine/persist/SqliteSettings.h"

#include "engine/core/Log.h"
#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SqliteSettings;

// The second game: opens the folder, waits for the first to buy, then finishes a level on what it
// read at its start. Its exit status says what it saw (0: as expected).
[[noreturn]] void secondGame(const std::filesystem::path& dir, int goFd) {
  engine::Log::setThreshold(engine::LogLevel::Error);
  SqliteSettings s(dir);
  char go = 0;
  if (read(goFd, &go, 1) != 1) _exit(10);
  if (!s.inUse()) _exit(11);
  if (s.getInt("TotalCash") != 1000) _exit(12);
  s.setInt("TotalCash", s.getInt("TotalCash") + 400);
  s.endFrame();
  _exit(s.flush() ? 13 : 0);
}

TEST(SqliteSettingsTwoGames, TheSecondGameOnAFolderNeverOverwritesTheFirst) {
  test::TempDir dir;
  SqliteSettings first(dir.path());
  first.setInt("TotalCash", 1000);
  ASSERT_TRUE(first.flush());

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    secondGame(dir.path(), go[0]);
  }
  close(go[0]);
  // Give the second game time to open the folder before the purchase, so its copy is stale.
  usleep(200 * 1000);
  first.setInt("TotalCash", 200);
  first.setInt("Catagory0ElementLock1", 1);
  first.endFrame();
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no signal, 11 not told the folder is in use, 12 did not read the saved cash, "
                                        "13 claimed to have saved";
  ASSERT_TRUE(first.flush());

  engine::LogCapture quiet;
  SqliteSettings after(dir.path());
  EXPECT_EQ(after.getInt("TotalCash"), 200);
  EXPECT_EQ(after.getInt("Catagory0ElementLock1"), 1);
}

}  // namespace
