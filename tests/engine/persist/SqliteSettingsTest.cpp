// The SQLite store's own promises: when writes reach the file, what flush and closing do, and how
// it survives a file it cannot use. The file is watched through a second, independent connection.

#include "engine/persist/SqliteSettings.h"

#include "engine/core/Log.h"
#include "engine/persist/FaultyVfs.h"
#include "engine/persist/SqliteReader.h"
#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqliteSettings;
using test::SqliteReader;
using test::TempDir;

// A missing file gives an empty string, because a stream that failed to open yields no characters.
// walCommits() relies on this when there is no log yet.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is destroyed at the end of the statement, so
// the bytes are written out and the file is closed before the caller goes on.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// `+=` on a path appends text without a separator, where `/` would start a new component:
// "settings.sqlite3" with "-wal" gives "settings.sqlite3-wal". The path is taken by value, so the
// caller's copy stays as it was.
fs::path withSuffix(fs::path file, const std::string& suffix) { return file += suffix; }

// Bytes pass through unsigned char so that values from 0x80 up are not sign-extended into the
// higher bytes. 00 00 10 00 gives 4096. The caller must make sure that `at + 4` lies within
// `bytes`.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Commits recorded in a write-ahead log since it last restarted: frames with the log's current
// salts whose header carries the database size after a commit.
int walCommits(const fs::path& wal) {
  std::string bytes = readBytes(wal);
  // A log that is absent, empty or shorter than its 32-byte header holds no commits.
  if (bytes.size() < 32) return 0;
  std::uint32_t pageSize = bigEndian32(bytes, 8);
  std::uint32_t salt1 = bigEndian32(bytes, 16);
  std::uint32_t salt2 = bigEndian32(bytes, 20);
  int commits = 0;
  // Each frame is a 24-byte header followed by one page, so with 4096-byte pages the frames start
  // at 32, 4152, 8272 and so on. A frame cut off at the end of the file fails the bound and is not
  // counted.
  for (std::size_t at = 32; at + 24 + pageSize <= bytes.size(); at += 24 + pageSize) {
    // A restarted log is overwritten from its beginning under new salts, and older frames may
    // remain behind the new ones. The first frame with other salts therefore ends the current log.
    if (bigEndian32(bytes, at + 8) != salt1 || bigEndian32(bytes, at + 12) != salt2) break;
    // This field is nonzero only in the last frame of a transaction, so a commit that wrote three
    // pages adds three frames but counts once.
    if (bigEndian32(bytes, at + 4) != 0) ++commits;
  }
  return commits;
}

// One single line must contain all the fragments; fragments spread over several lines do not
// match. `level` is a minimum, so a more severe line also satisfies the check.
bool lineHasAll(const LogCapture& log, LogLevel level, const std::vector<std::string>& fragments) {
  return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogCapture::Line& line) {
    return line.level >= level && std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
             return line.text.find(f) != std::string::npos;
           });
  });
}

// Counts lines, not occurrences, at any level and over everything captured so far, so callers that
// loop must expect a running total.
int linesWith(const LogCapture& log, const std::string& fragment) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogCapture::Line& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

// regex_match() must cover the whole file name, so a "-wal" or "-shm" file that belongs to a
// backup is not taken for a backup of its own.
std::vector<fs::path> backupsIn(const fs::path& dir) {
  static const std::regex name(R"(settings\.sqlite3\.corrupt-\d{8}-\d{6})");
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

TEST(SqliteSettings, AFrameReachesTheFileInOneCommitAtEndFrame) {
  TempDir dir;
  SqliteSettings s(dir.path());
  ASSERT_TRUE(s.onDisk());
  SqliteReader disk(s.file());
  ASSERT_TRUE(disk.ok());
  const fs::path wal = withSuffix(s.file(), "-wal");
  // Opening the store may already have put commits into the log, so the checks below compare with
  // this starting count instead of with zero.
  int commits = walCommits(wal);

  s.setInt("TotalCash", 1000);
  s.setFloat("IsMusicAuio", 1.0f);
  s.setString("mystorage", "{\"_list\":[0,0,0,0,0,0]}");
  // Second write to the same key within the frame: the file must end up with three rows, not four
  // writes' worth, and with 1200 as the only value.
  s.setInt("TotalCash", 1200);
  EXPECT_EQ(s.getInt("TotalCash"), 1200);
  EXPECT_EQ(disk.rowCount(), 0) << "nothing reaches the file before the frame ends";
  EXPECT_EQ(walCommits(wal), commits);

  s.endFrame();
  EXPECT_EQ(walCommits(wal), commits + 1) << "one frame, one commit";
  EXPECT_EQ(disk.rowCount(), 3);
  EXPECT_EQ(disk.value("TotalCash"), "1200");
  // SQLite renders a REAL as text with a decimal point, so "1.0" also shows that the value was not
  // stored as an integer.
  EXPECT_EQ(disk.value("IsMusicAuio"), "1.0");
  EXPECT_EQ(disk.value("mystorage"), "{\"_list\":[0,0,0,0,0,0]}");

  s.deleteKey("IsMusicAuio");
  // The key held an integer until now. Its row has to change kind along with its value, which the
  // query for `kind` checks after the commit.
  s.setString("TotalCash", "many");
  EXPECT_EQ(disk.value("IsMusicAuio"), "1.0");
  s.endFrame();
  EXPECT_EQ(walCommits(wal), commits + 2);
  EXPECT_EQ(disk.value("IsMusicAuio"), std::nullopt);
  EXPECT_EQ(disk.query("SELECT kind FROM settings WHERE key = ?1", "TotalCash"), "2");

  // Frames that change nothing cost no commit, even when they rewrite what is already there.
  s.endFrame();
  s.setString("TotalCash", "many");
  s.deleteKey("never there");
  s.endFrame();
  EXPECT_EQ(walCommits(wal), commits + 2);

  // The order within the frame counts: the key set after deleteAll() must survive it, and both
  // steps must arrive in one commit, leaving a single row.
  s.deleteAll();
  s.setInt("fresh", 1);
  s.endFrame();
  EXPECT_EQ(walCommits(wal), commits + 3);
  EXPECT_EQ(disk.rowCount(), 1);
  EXPECT_EQ(disk.value("fresh"), "1");
}

TEST(SqliteSettings, FlushCommitsAtOnceAndLeavesEverythingInTheMainFile) {
  TempDir dir;
  SqliteSettings s(dir.path());
  s.setInt("UnlockLevel", 3);
  s.setString("save", "{}");
  s.flush();

  // The store is still open here, so it is flush() that made the value visible and not the save on
  // closing.
  EXPECT_EQ(SqliteReader(s.file()).value("UnlockLevel"), "3");
  // The checkpoint moved the log into the database file, so the file alone holds the values.
  TempDir copy;
  // Only the main file is copied, without its "-wal". Values still waiting in the log would be
  // absent from the copy.
  fs::copy_file(s.file(), copy / "alone.sqlite3");
  SqliteReader alone(copy / "alone.sqlite3");
  EXPECT_EQ(alone.value("UnlockLevel"), "3");
  EXPECT_EQ(alone.value("save"), "{}");
}

TEST(SqliteSettings, ClosingSavesWritesOfAnUnfinishedFrame) {
  TempDir dir;
  {
    SqliteSettings s(dir.path());
    s.setInt("CurrentLevel", 4);
    s.endFrame();
    // No endFrame() follows, so only the destructor can bring the 5 to the file; without that the
    // reopened store would read 4.
    s.setInt("CurrentLevel", 5);
  }
  SqliteSettings reopened(dir.path());
  EXPECT_EQ(reopened.getInt("CurrentLevel"), 5);
}

TEST(SqliteSettings, ABlockedCommitKeepsTheWritesAndRetriesAtTheNextFrame) {
  TempDir dir;
  SqliteSettings s(dir.path());
  SqliteReader other(s.file());
  LogCapture log;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run of failures " + std::to_string(run));
    // BEGIN IMMEDIATE takes the database's write lock at once and holds it until COMMIT, so each
    // attempt of the store to commit in between fails.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    s.setInt("a", run);
    s.endFrame();
    s.setInt("b", run);
    s.endFrame();
    EXPECT_EQ(s.getInt("a"), run);
    EXPECT_EQ(s.unsavedKeys(), 2u);
    EXPECT_EQ(s.saveProblem(), "another program holds the save file");
    EXPECT_FALSE(s.flush()) << "a flush that cannot save says so";
    // The report is made at the first failed frame, when only "a" was waiting, hence one key here
    // although two are unsaved by now.
    EXPECT_TRUE(lineHasAll(log, LogLevel::Error, {"cannot save", s.file().string(), "1 unsaved key"}));
    // The capture spans both runs, so the total is 1 after the first and 2 after the second. A
    // successful save in between must make the store ready to report again.
    EXPECT_EQ(linesWith(log, "cannot save"), run) << "each run of failures is reported once, not every frame";

    ASSERT_TRUE(other.exec("COMMIT"));
    // Nothing new was set in this frame; the commit consists only of the two writes kept from the
    // failed ones.
    s.endFrame();
    EXPECT_EQ(other.value("a"), std::to_string(run));
    EXPECT_EQ(other.value("b"), std::to_string(run));
    // The three failed attempts are the two endFrame() calls and the flush() made while the lock
    // was held.
    EXPECT_TRUE(lineHasAll(log, LogLevel::Info, {"works again", "2 key(s) saved after 3 failed attempt(s)"}));
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_TRUE(s.flush());
  }
}

// The browser copies the data folder to its storage from this hook, so it must run exactly when
// the files have just taken a commit, and see the commit in them.
TEST(SqliteSettings, TheAfterWriteHookRunsOnceTheFilesHoldACommit) {
  TempDir dir;
  SqliteSettings s(dir.path());
  SqliteReader other(s.file());
  std::vector<std::optional<std::string>> seen;
  // The hook reads through the other connection, so each entry is what the files held at the
  // moment of the call, not what the store has in memory.
  s.setAfterWrite([&] { seen.push_back(other.value("TotalCash")); });

  s.setInt("TotalCash", 100);
  s.endFrame();
  EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"100"}));

  s.endFrame();
  s.setInt("TotalCash", 100);
  s.endFrame();
  EXPECT_EQ(seen.size(), 1u) << "frames that change nothing write nothing";

  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  LogCapture quiet;
  s.setInt("TotalCash", 200);
  s.endFrame();
  EXPECT_EQ(seen.size(), 1u) << "a failed commit wrote nothing";
  ASSERT_TRUE(other.exec("COMMIT"));
  // The retry of the kept write is what triggers the hook now: the list grows from one entry to
  // two.
  s.endFrame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), "200");

  s.setInt("TotalCash", 300);
  s.flush();
  EXPECT_GE(seen.size(), 3u) << "flushing commits and checkpoints, both of which change the files";
  EXPECT_EQ(seen.back(), "300");
  s.setAfterWrite({});  // the store flushes once more when it closes, after `seen` and `other` are gone
}

TEST(SqliteSettings, AStoredValueThatDoesNotFitItsKindIsSkippedAlone) {
  TempDir dir;
  {
    SqliteSettings s(dir.path());
    // The store closes at the end of this block, which saves the value and leaves the file free
    // for the raw edit below.
    s.setInt("good", 1);
  }
  {
    SqliteReader raw(dir / "settings.sqlite3");
    // The columns are key, kind and value. Both rows claim the integer kind, but one holds text
    // and the other 5000000000, which is above the 32-bit maximum of 2147483647.
    ASSERT_TRUE(raw.exec("INSERT INTO settings VALUES ('text as int', 0, 'seven'), ('too big', 0, 5000000000)"));
  }
  LogCapture log;
  SqliteSettings s(dir.path());
  EXPECT_TRUE(s.onDisk());
  EXPECT_EQ(s.getInt("good"), 1);
  EXPECT_FALSE(s.hasKey("text as int"));
  EXPECT_FALSE(s.hasKey("too big"));
  EXPECT_TRUE(log.contains("'text as int'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("'too big'", LogLevel::Warning));
  // Bad rows alone do not make the file unusable, so it must not be moved aside.
  EXPECT_TRUE(backupsIn(dir.path()).empty());

  // The rejected row is still in the table under this key. The new write has to replace it rather
  // than collide with it.
  s.setInt("too big", 3);
  s.endFrame();
  EXPECT_EQ(SqliteReader(s.file()).value("too big"), "3");
}

// A store with enough values to span several pages, closed cleanly.
void writeHealthyStore(const fs::path& dir) {
  SqliteSettings s(dir);
  // 300 values of 120 characters make 36000 bytes, so the damage cases that overwrite bytes 4096
  // to 8191 or cut the file in half hit pages in use.
  for (int i = 0; i < 300; ++i) s.setString("Tile" + std::to_string(i), std::string(120, 'a' + i % 26));
  // Later tests use this value as a marker: gone when a fresh store took over, 5000 when the old
  // file was read. It is saved when `s` closes on return.
  s.setInt("TotalCash", 5000);
}

// The fixed seed makes every call produce the same sequence, so a failing case can be repeated,
// and a shorter result is the beginning of a longer one.
std::string randomBytes(std::size_t size) {
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// One way to end up with an unusable file. `damage` runs before the store opens and must leave
// `file` in place; `dir` is for cases that first build a healthy store there.
struct DamageCase {
  const char* what;
  std::function<void(const fs::path& dir, const fs::path& file)> damage;
};

TEST(SqliteSettings, AnUnusableFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  const DamageCase cases[] = {
      {"random bytes", [](const fs::path&, const fs::path& file) { writeBytes(file, randomBytes(8192)); }},
      {"a text file", [](const fs::path&, const fs::path& file) { writeBytes(file, "TotalCash=5000\n"); }},
      {"random bytes with a random log beside them",
       [](const fs::path&, const fs::path& file) {
         writeBytes(file, randomBytes(4096));
         writeBytes(withSuffix(file, "-wal"), randomBytes(5000));
       }},
      {"truncated to half",
       [](const fs::path& dir, const fs::path& file) {
         writeHealthyStore(dir);
         // The header at the start survives, so the file still looks like a database while half of
         // its pages are missing.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"cut inside the header",
       [](const fs::path& dir, const fs::path& file) {
         writeHealthyStore(dir);
         // SQLite's header takes 100 bytes, so 60 leave it incomplete.
         fs::resize_file(file, 60);
       }},
      {"a damaged page",
       [](const fs::path& dir, const fs::path& file) {
         writeHealthyStore(dir);
         std::string bytes = readBytes(file);
         // Replaces as many bytes as it removes: the file size and the first 4096 bytes, header
         // included, stay right, and only the content behind them is wrong.
         bytes.replace(4096, 4096, randomBytes(4096));
         writeBytes(file, bytes);
       }},
      {"a wrong free-page count, which only the integrity check notices",
       [](const fs::path& dir, const fs::path& file) {
         writeHealthyStore(dir);
         std::string bytes = readBytes(file);
         // Bytes 36 to 39 of the header hold the free-page count in big-endian order; this sets
         // the lowest one.
         bytes[39] = 3;
         writeBytes(file, bytes);
       }},
      {"another program's database",
       [](const fs::path&, const fs::path& file) {
         // The result is a sound SQLite file that merely lacks the settings table, so being
         // readable is not enough for the store to accept it. It is closed before the store opens
         // it.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE inventory (item TEXT); INSERT INTO inventory VALUES ('plough')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
  };

  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir / "settings.sqlite3";
    c.damage(dir.path(), file);
    // Taken after the damage and before the store opens, so the backup is compared with exactly
    // what the store found.
    const std::string original = readBytes(file);
    const bool hadLog = fs::exists(withSuffix(file, "-wal"));
    const std::string originalLog = hadLog ? readBytes(withSuffix(file, "-wal")) : "";

    LogCapture log;
    SqliteSettings s(dir.path());

    std::vector<fs::path> backups = backupsIn(dir.path());
    // Has to be fatal, since the next line takes the first element.
    ASSERT_EQ(backups.size(), 1u);
    const fs::path& backup = backups[0];
    EXPECT_TRUE(readBytes(backup) == original) << "the backup is the file as it was";
    if (hadLog) {
      EXPECT_TRUE(readBytes(withSuffix(backup, "-wal")) == originalLog) << "the log went with its file";
    } else {
      EXPECT_FALSE(fs::exists(withSuffix(backup, "-wal"))) << "a log the failed open made is no part of the backup";
    }
    EXPECT_FALSE(fs::exists(withSuffix(backup, "-shm"))) << "an index the failed open made is no part of the backup";
    EXPECT_TRUE(lineHasAll(log, LogLevel::Error, {file.string(), backup.string(), "unusable"}));

    ASSERT_TRUE(s.onDisk());
    // The healthy stores behind some cases held this key, so its absence shows that the new store
    // starts empty.
    EXPECT_FALSE(s.hasKey("TotalCash"));
    s.setInt("after", 1);
    s.endFrame();
    // Reads from the original path: the fresh store must live under the usual name, not beside it.
    SqliteReader fresh(file);
    EXPECT_EQ(fresh.integrity(), "ok");
    EXPECT_EQ(fresh.value("after"), "1");
  }
}

TEST(SqliteSettings, ARepeatedDamageNeverOverwritesAnEarlierBackup) {
  TempDir dir;
  const fs::path file = dir / "settings.sqlite3";
  for (int round = 0; round < 2; ++round) {
    writeBytes(file, "not a database " + std::to_string(round));
    // Leftovers of the previous round's store would otherwise be paired with the new file.
    // Removing a file that does not exist is no error.
    fs::remove(withSuffix(file, "-wal"));
    fs::remove(withSuffix(file, "-shm"));
    LogCapture log;
    SqliteSettings s(dir.path());
    EXPECT_TRUE(s.onDisk());
  }
  int backups = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    // Matches by prefix, so a backup with something after the digits counts too, which backupsIn()
    // would pass over. The log and index files are excluded, as they belong to a backup.
    if (name.starts_with("settings.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) ++backups;
  }
  EXPECT_EQ(backups, 2) << "the first backup is never overwritten";
}

TEST(SqliteSettings, WithNowhereToSaveItKeepsValuesInMemory) {
  TempDir dir;
  // A regular file cannot have children, so the second case fails to create its folder whatever
  // permissions the test runs with.
  writeBytes(dir / "a file", "x");
  const struct {
    const char* what;
    fs::path dataDir;
    const char* logged;
  } cases[] = {
      {"no data folder", {}, "no data folder"},
      {"a data folder that cannot exist", dir / "a file" / "furrow", "cannot create"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    SqliteSettings s(c.dataDir);
    EXPECT_FALSE(s.onDisk());
    EXPECT_TRUE(lineHasAll(log, LogLevel::Error, {c.logged, "in memory"}));
    EXPECT_NE(s.saveProblem(), "");
    s.setInt("TotalCash", 1000);
    // Changes the kind of the key in memory: afterwards the text is returned and getInt() falls
    // back to 0, just as for a store on disk.
    s.setString("TotalCash", "x");
    s.endFrame();
    EXPECT_FALSE(s.flush()) << "writes that cannot be saved are not reported as saved";
    EXPECT_EQ(s.getString("TotalCash"), "x");
    EXPECT_EQ(s.getInt("TotalCash"), 0);
  }
}

// A set, because directory iteration has no defined order and two listings must compare equal when
// they hold the same names. Subfolders are not entered.
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Trouble around a healthy file is not damage: the file stays exactly as it is, under its own
// name, its values are read when they can be, and the store runs unsaved saying why.
struct Trouble {
  const char* what;
  // Run on the folder of a healthy store; whatever it returns lives until the store closes.
  std::function<std::shared_ptr<void>(const fs::path& dir, test::Faults& faults)> arrange;
  // Whether the run still sees the saved values (TotalCash 5000, Tile299 present) or starts with
  // none.
  bool valuesRead;
  // The exact text saveProblem() must return, not a fragment of it.
  const char* problem;
  // The next start, with the trouble gone, saves again.
  bool savesAfterwards = true;
};

// Runs one case in four steps: build a healthy store, arrange the trouble, run a store under it,
// then compare the folder with its state before that run and start once more with the trouble
// gone.
void expectLeftAloneAndUnsaved(const Trouble& c) {
  SCOPED_TRACE(c.what);
  TempDir dir;
  const fs::path file = dir / "settings.sqlite3";
  writeHealthyStore(dir.path());
  test::Faults faults;
  std::shared_ptr<void> keep = c.arrange(dir.path(), faults);
  const bool folder = fs::is_directory(file);
  // When a folder stands in the file's place there are no bytes to compare, only the names.
  const std::string original = folder ? "" : readBytes(file);
  // Listed after arrange(), so whatever the trouble itself put there counts as already present.
  const std::set<std::string> names = namesIn(dir.path());
  {
    test::FaultScope scope(faults);
    LogCapture log;
    SqliteSettings s(dir.path(), test::kFaultyVfs);
    EXPECT_FALSE(s.onDisk());
    EXPECT_EQ(s.saveProblem(), c.problem);
    EXPECT_TRUE(lineHasAll(log, LogLevel::Error, {file.string(), "will not be saved"}));
    EXPECT_EQ(s.getInt("TotalCash"), c.valuesRead ? 5000 : 0);
    EXPECT_EQ(s.hasKey("Tile299"), c.valuesRead);

    s.setInt("TotalCash", 7);
    s.endFrame();
    EXPECT_EQ(s.getInt("TotalCash"), 7) << "the run goes on with what it wrote";
    // Only the key written in this run is waiting; the values read from the file are not counted
    // as unsaved.
    EXPECT_EQ(s.unsavedKeys(), 1u);
    EXPECT_FALSE(s.flush());
  }
  EXPECT_TRUE(backupsIn(dir.path()).empty());
  EXPECT_EQ(namesIn(dir.path()), names) << "nothing was added beside it or taken away";
  if (!folder) {
    EXPECT_TRUE(readBytes(file) == original) << "not a byte of it changed";
  }
  // Ends what arrange() returned, such as the other store holding the folder. If it lived on, the
  // next store would find the folder in use and could not save either.
  keep.reset();
  if (c.savesAfterwards) {
    SqliteSettings next(dir.path());
    EXPECT_TRUE(next.onDisk());
    // The 7 written during the troubled run went with it; the file still has the original 5000.
    EXPECT_EQ(next.getInt("TotalCash"), 5000);
    EXPECT_EQ(next.saveProblem(), "");
  }
}

TEST(SqliteSettings, TroubleAroundAHealthyFileLeavesItAloneAndRunsUnsaved) {
  const Trouble cases[] = {
      {"a read-only file",
       [](const fs::path&, test::Faults& f) {
         f.readOnlyFile = true;
         return nullptr;
       },
       true, "the save file is read-only"},
      {"a read-only folder",
       [](const fs::path&, test::Faults& f) {
         f.readOnlyFolder = true;
         return nullptr;
       },
       true, "no permission to write the save folder"},
      {"a full disk",
       [](const fs::path& dir, test::Faults& f) {
         // The quota equals what the files take up now, leaving no room to grow.
         f.quota = test::faulty::folderBytes(dir / "settings.sqlite3");
         return nullptr;
       },
       true, "the disk is full"},
      {"a newer schema version",
       [](const fs::path& dir, test::Faults&) {
         // The temporary reader closes at the end of the statement. The version stays in the file,
         // so the trouble does not pass and the case skips the next start.
         SqliteReader(dir / "settings.sqlite3").exec("PRAGMA user_version = 2");
         return nullptr;
       },
       false, "the save was made by a newer version of the game", false},
      {"a folder in its place",
       [](const fs::path& dir, test::Faults&) {
         fs::remove(dir / "settings.sqlite3");
         fs::create_directory(dir / "settings.sqlite3");
         writeBytes(dir / "settings.sqlite3" / "inside", "x");
         return nullptr;
       },
       false, "the save file cannot be opened", false},
  };
  for (const Trouble& c : cases) expectLeftAloneAndUnsaved(c);
}

// The other game here is a second store in this process, which only a desktop's file locks keep
// out (the browser build keeps pages apart instead; see FolderLock).
TEST(SqliteSettings, AFolderHeldByAnotherGameLeavesItsHealthyFileAloneAndRunsUnsaved) {
  // The returned shared_ptr<void> still destroys a SqliteSettings properly. That store holds the
  // folder until expectLeftAloneAndUnsaved() resets it.
  expectLeftAloneAndUnsaved({"the folder held by another running game",
                             [](const fs::path& dir, test::Faults&) { return std::make_shared<SqliteSettings>(dir); },
                             true, "the save folder is in use by another running game"});
}

// On a nearly full disk the log would grow into the last free space and then hold every later
// commit out; truncating it on the first full-disk error lets each of them in. The store is one
// a player has played before: its pages are in the file, and the frames rewrite them.
TEST(SqliteSettings, SavingOnANearlyFullDiskKeepsUp) {
  TempDir dir;
  {
    SqliteSettings earlier(dir.path());
    for (int i = 0; i < 5; ++i) earlier.setString("Tile" + std::to_string(i), std::string(2000, 'a'));
    earlier.setInt("frame", 0);
  }
  // The store below opens the VFS by name before any FaultScope exists, so it has to be registered
  // first.
  test::installFaultyVfs();
  constexpr int kFrames = 40;
  int saved = 0;
  {
    SqliteSettings s(dir.path(), test::kFaultyVfs);
    // Declared after the store, so the fault scope ends before the store closes, and the closing
    // runs outside it.
    test::Faults faults;
    // Measured with the store open, so files it made on opening are included; 48 KiB remain. Forty
    // frames write 80000 characters of tile text, so a log that only grew could not hold them.
    faults.quota = test::faulty::folderBytes(s.file()) + 48 * 1024;
    test::FaultScope scope(faults);
    LogCapture log;
    for (int frame = 1; frame <= kFrames; ++frame) {
      // Five tiles are rewritten in turn, so the data does not grow. A tile's letter moves on by
      // five each time it comes round, so each frame is a real change that needs a commit.
      s.setString("Tile" + std::to_string(frame % 5), std::string(2000, static_cast<char>('a' + frame % 26)));
      s.setInt("frame", frame);
      s.endFrame();
      // No unsaved keys right after endFrame() means that this frame's commit went through at once
      // and not in a later retry.
      if (s.unsavedKeys() == 0) ++saved;
    }
    EXPECT_FALSE(log.contains("cannot save")) << "no commit was refused";
  }
  EXPECT_EQ(saved, kFrames);
  SqliteSettings reopened(dir.path());
  EXPECT_EQ(reopened.getInt("frame"), kFrames);
}

// Two games on one data folder: the second reads what the first has saved and saves nothing, so
// neither can write over the other's progress from a stale copy.
TEST(SqliteSettings, ASecondStoreOnTheFolderReadsButNeverWrites) {
  TempDir dir;
  SqliteSettings first(dir.path());
  first.setInt("TotalCash", 1000);
  first.endFrame();

  LogCapture log;
  SqliteSettings second(dir.path());
  EXPECT_TRUE(second.inUse());
  EXPECT_FALSE(second.onDisk());
  // Comes from the file, as the first store saved it with endFrame(); the two stores share no
  // memory here.
  EXPECT_EQ(second.getInt("TotalCash"), 1000);
  EXPECT_TRUE(lineHasAll(log, LogLevel::Error, {dir.path().string(), "in use by another running game"}));

  first.setInt("TotalCash", 200);
  first.setInt("Catagory0ElementLock1", 1);
  first.endFrame();
  // 1400 is the stale 1000 plus 400, while the first store has already gone down to 200. Written
  // out, it would undo the purchase.
  second.setInt("TotalCash", 1400);
  second.endFrame();
  EXPECT_FALSE(second.flush());
  EXPECT_TRUE(first.flush());
  SqliteReader disk(first.file());
  // Checked after both stores have flushed, so the second one's 1400 has had its chance to reach
  // the file.
  EXPECT_EQ(disk.value("TotalCash"), "200");
  EXPECT_EQ(disk.value("Catagory0ElementLock1"), "1");
}

}  // namespace
