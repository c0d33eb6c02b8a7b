// The command line as a user meets it: bad scripts and bad options end in a clear error and exit
// status 2 at once, every line printed is JSON, and a run that cannot save says so in its status.

#include "app/RunFurrow.h"
#include "engine/persist/SqliteSettings.h"

#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using apptest::Outcome;

Outcome furrow(std::vector<std::string> args) { return apptest::runFurrow(std::move(args)); }

class Runner : public testing::Test {
 protected:
  // Two tests open a SqliteSettings on this folder before they run the game, so it has to exist
  // before the test body starts.
  void SetUp() override { fs::create_directories(dir_ / "data"); }

  // Binary mode keeps bytes such as \xe9 and the newlines exactly as the test wrote them. The
  // stream is a temporary, closed at the end of its statement, so the file is complete before its
  // path is returned.
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  // Each call overwrites s.txt, but the data folder stays the same within a test, so a second run
  // meets whatever the first one left there.
  Outcome script(const std::string& text, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--headless", "--script", write("s.txt", text).string(), "--data-dir",
                                     (dir_ / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return furrow(args);
  }
  test::TempDir dir_;
};

TEST_F(Runner, EveryBadScriptEndsInExitTwoWithinASecond) {
  // Several numbers sit at or past the limit of a type: 1e39 is above the largest float (about
  // 3.4e38), 3e9 is above the largest 32-bit int (2147483647), and 1e-400 is too small for a
  // double. The \xe9 bytes are not valid UTF-8 where they stand.
  const char* cases[] = {
      "pointer down 9999999999 X",
      "screen 99999999999 720",
      "timescale 1e39",
      "timescale 1000000",
      "axis Vertical 1e39",
      "pointer down 1 1e39 5",
      "wait nan seconds",
      "wait inf seconds",
      "wait 9223372036854775807 frames",
      "wait 1 seconds\nwait 1e-400 seconds",
      "set int:TotalCash 3e9",
      "set int:TotalCash nan",
      "set float:IsMusicAuio 1e39",
      "seed -1",
      "assert int:TotalCash ~= 1 inf",
      "fly \xe9t\xe9",
      "press Caf\xe9",
      "call Canvas",
      "call Nowhere:GameManager.OnClickOK",
      "call AdService:Text.TimeScale 1",
      "call AdService:LocalAdService.OnClickOK",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const Outcome o = script(text);
    EXPECT_EQ(o.exitCode, 2) << o.out;
    EXPECT_LT(o.seconds, 1.0);
    // An assertion rather than an expectation, because back() on an empty vector is undefined; a
    // failure here also ends the loop, leaving the later cases unrun.
    ASSERT_FALSE(o.lines.empty());
    EXPECT_EQ(o.lines.back()["summary"], true);
    EXPECT_EQ(o.lines.back()["exitCode"], 2);
  }
}

TEST_F(Runner, AScriptThatCannotBeReadGetsAJsonSummary) {
  // The second path is the temporary folder itself, so a path that exists but is no file must be
  // reported like a missing one.
  for (const std::string& file : {(dir_ / "missing.txt").string(), dir_.path().string()}) {
    SCOPED_TRACE(file);
    const Outcome o = furrow({"--headless", "--script", file, "--data-dir", (dir_ / "data").string()});
    EXPECT_EQ(o.exitCode, 2);
    ASSERT_EQ(o.lines.size(), 1u) << o.out;
    EXPECT_EQ(o.lines[0]["ok"], false);
    EXPECT_NE(o.lines[0]["message"].get<std::string>().find("cannot read script"), std::string::npos);
  }
}

TEST_F(Runner, BytesThatAreNotUtf8ComeOutReplacedAndTheScriptGoesOn) {
  const Outcome o = script("set string:Name \"caf\xe9\"\nassert string:Name == \"caf\xe9\"\n");
  EXPECT_EQ(o.exitCode, 0) << o.out;
  ASSERT_EQ(o.lines.size(), 3u);
  EXPECT_EQ(o.lines[1]["value"], "caf\xef\xbf\xbd");
}

TEST_F(Runner, AScriptThatRunsPastItsTimeLimitIsStopped) {
  // The script asks for a whole day against a limit of 0.3 seconds, so finishing within 2 seconds
  // shows that the limit ended it and not the wait.
  const Outcome o = script("wait 86400 seconds\n", {"--max-seconds", "0.3"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_LT(o.seconds, 2.0);
  // The wait was applied, then the step in progress is reported stopped.
  ASSERT_EQ(o.lines.size(), 3u) << o.out;
  EXPECT_EQ(o.lines[1]["line"], 1);
  EXPECT_EQ(o.lines[1]["ok"], false);
  EXPECT_NE(o.lines[1]["message"].get<std::string>().find("--max-seconds"), std::string::npos);
}

TEST_F(Runner, ACallStepReachesTheLevelFlowWithoutAButton) {
  const Outcome o = script(
      "set int:CurrentLevel 1\nload Gameplay\ncall GameManager:GameManager.OnClickOK\n"
      "assert Canvas/GamePlay:Object.active == true\ncall GameManager:GameManager.showLevelFailed\n"
      "assert Canvas/Failed:Object.active == true\n");
  EXPECT_EQ(o.exitCode, 0) << o.out;
  EXPECT_EQ(o.lines.back()["assertionsFailed"], 0);

  // Here the load comes first and has its own output line, so the refused call is looked for at
  // index 1. One case names an operation that does not exist, the other passes a word as the
  // argument.
  for (const char* bad : {"call GameManager:GameManager.TimeScale fast", "call GameManager:GameManager.NoSuchOperation"}) {
    const Outcome refused = script(std::string("load Gameplay\n") + bad);
    EXPECT_EQ(refused.exitCode, 2) << refused.out;
    EXPECT_EQ(refused.lines[1]["ok"], false) << refused.out;
  }
}

TEST_F(Runner, BadOptionsAreErrors) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--headless", "--level", "21"}, "the gameplay scene has levels 1 to 20"},
      {{"--headless", "--level", "0"}, "--level"},
      {{"--headless", "--bot-level", "99"}, "--bot-level 99: there is no such level"},
      {{"--headless", "--bot-level", "1", "--script", "x.txt"}, "--bot-level"},
      {{"--headless", "--data-dir", ""}, "--data-dir"},
      {{"--headless", "--seed", "-1"}, "--seed"},
      {{"--headless", "--seed", "18446744073709551616"}, "--seed"},
      {{"--headless", "--max-seconds", "nan"}, "--max-seconds"},
  };
  for (const auto& c : cases) {
    // Reads the second and third argument of the row, so a new case needs at least three entries.
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const Outcome o = furrow(c.args);
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
  }
}

// A run on a folder another game holds saves nothing; headless, it does not run at all.
TEST_F(Runner, AHeadlessRunOnAFolderInUseExitsTwo) {
  // Lives until the end of the test, so both runs below find the folder taken.
  engine::SqliteSettings otherGame(dir_ / "data");
  const Outcome frames = furrow({"--headless", "--frames", "3", "--data-dir", (dir_ / "data").string()});
  EXPECT_EQ(frames.exitCode, 2);
  EXPECT_NE(frames.err.find("in use by another running game"), std::string::npos) << frames.err;

  // Without a script the refusal is looked for in the error text; with one it must be the single
  // JSON line, and no step's line may come before it.
  const Outcome s = script("read int:TotalCash\n");
  EXPECT_EQ(s.exitCode, 2);
  ASSERT_EQ(s.lines.size(), 1u) << s.out;
  EXPECT_NE(s.lines[0]["message"].get<std::string>().find("in use by another running game"), std::string::npos);
}

// Writes that never reach the disk make the run's status say so: a step's "ok" is no promise
// that its write was saved.
TEST_F(Runner, WritesThatCannotBeSavedMakeAHeadlessRunExitThree) {
  {
    // The inner scope closes these settings before the database is opened directly and before the
    // game runs. A folder still held would give exit status 2, as in the test above, instead of
    // the 3 wanted here.
    engine::SqliteSettings earlier(dir_ / "data");
    earlier.setInt("TotalCash", 1000);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "data" / "settings.sqlite3").c_str(), &db), SQLITE_OK);
  // user_version is an integer SQLite stores in the database file for the application's own use.
  // Raising it to 2 is what makes the game take the save for one of a newer version.
  sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  const Outcome s = script("set int:TotalCash 5\nassert int:TotalCash == 5\n");
  EXPECT_EQ(s.exitCode, 3) << s.out;
  ASSERT_EQ(s.lines.size(), 3u);
  // The assert reads back the 5 that was just set, so the step passes within the run; only the
  // summary after it carries the failed save.
  EXPECT_EQ(s.lines[1]["ok"], true);
  EXPECT_EQ(s.lines[2]["ok"], false);
  EXPECT_EQ(s.lines[2]["saveProblem"], "the save was made by a newer version of the game");

  // The folder still holds the altered database, so a run without a script has to end in the same
  // status, with the problem told in the error text.
  const Outcome frames = furrow({"--headless", "--frames", "3", "--data-dir", (dir_ / "data").string()});
  EXPECT_EQ(frames.exitCode, 3);
  EXPECT_NE(frames.err.find("could not be saved"), std::string::npos) << frames.err;
}

}  // namespace
