#pragma once
// Settings kept in an SQLite database in write-ahead-log mode, at <data dir>/settings.sqlite3.
//
// Reads are served from memory. A write changes memory at once and joins the queue of the frame;
// endFrame() commits the queue in one transaction, so a crash or a kill loses at most the frame in
// progress, and a frame never waits on more than one commit. Writes to one key within a frame
// coalesce to the last, and writes that change nothing are not queued at all. When a commit fails
// the queue is kept and retried the next frame; a full disk first gets the log truncated, since a
// log grown into the last free space is often what filled it. Each run of failures is logged when
// it starts (with the number of unsaved keys) and when it ends, and saveProblem() says why while
// it lasts.
//
// Opening never fails, and it tells damage from trouble around the file:
// - Damage (SQLite finds no database or a corrupt one, the integrity check fails, the file is
//   another program's, or it carries our mark without our table): the file is reported, moved
//   aside with the -wal and -shm it had as settings.sqlite3.corrupt-YYYYMMDD-HHMMSS, and a fresh
//   store takes its place.
// - Trouble around a healthy file (a read-only or full disk, no permission, an I/O error, no
//   memory, a lock held by another program, or another running game holding the data folder):
//   the file is left exactly as it was, its values are read without writing, and the store runs
//   unsaved: writes live in memory for this run and saveProblem() says why.
// - A file written by a newer version of the game: left alone, nothing is read, and the store
//   runs unsaved, since this build cannot tell what writing to it would break.
//
// One game per data folder: the store holds an exclusive lock on <data dir>/settings.lock while
// it is open (see FolderLock); a second store on the folder reads the values and runs unsaved.
//
// The table: settings(key TEXT PRIMARY KEY, kind INTEGER, value). `kind` is the SettingValue index
// (0 integer, 1 float, 2 string) and `value` holds it untyped, so SQLite keeps each exactly as
// written. SQLite cannot store a NaN, so a float NaN is written as NULL and reads back as NaN.

#include "engine/persist/FolderLock.h"
#include "engine/persist/MemorySettings.h"
#include "engine/persist/Settings.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SqliteSettings final : public Settings {
 public:
  static constexpr std::string_view kFileName = "settings.sqlite3";
  static constexpr std::string_view kLockFileName = "settings.lock";

  /// Opens or creates dataDir/settings.sqlite3. An empty dataDir means there is nowhere to save:
  /// the store then runs unsaved from the start. `vfs` names the SQLite file layer to use (tests
  /// register one that injects faults); empty is SQLite's default.
  explicit SqliteSettings(const std::filesystem::path& dataDir, const std::string& vfs = {});
  /// Commits what is still queued; logs what is lost when that fails.
  ~SqliteSettings() override;

  const SettingValue* find(std::string_view key) const override { return values_.find(key); }
  void set(std::string_view key, SettingValue value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  void endFrame() override;
  /// Commits the queue, then checkpoints the log so the saved state also survives a power loss.
  bool flush() override;
  std::string_view saveProblem() const override { return problem_; }

  /// Runs after every commit and checkpoint that changed the files, so a platform that keeps
  /// files in memory (the browser's) can make them durable at once; also from the destructor,
  /// which flushes, so what it uses must outlive the store.
  void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

  /// False when no database can be written, so writes last for this run only.
  bool onDisk() const { return db_ != nullptr; }
  /// True when another running game holds the data folder.
  bool inUse() const { return inUse_; }
  /// Keys whose last write or deletion is not in the file yet; a pending clear counts as one.
  std::size_t unsavedKeys() const { return pending_.size() + (clearPending_ ? 1 : 0); }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Db;
  struct OpenFailure;

  void openWritable();
  /// Reads the values of a file this store may not write, leaving every byte of it as it was.
  void loadReadOnly();
  /// Switches to running unsaved: `problem` for the player, `detail` for the log.
  void runUnsaved(std::string problem, const std::string& detail);
  void queue(std::string_view key, std::optional<SettingValue> value);
  bool commit(int busyTimeoutMs);
  /// One attempt to write the queue in one transaction: SQLite's result code, and on failure
  /// SQLite's message and the operating system's errno.
  int writeQueue(int busyTimeoutMs, std::string& error, int& sysErrno);

  std::filesystem::path file_;
  std::string vfs_;
  FolderLock lock_;
  MemorySettings values_;
  // Per key, the value to store or nullopt to delete; applied after clearing when clearPending_.
  std::map<std::string, std::optional<SettingValue>, std::less<>> pending_;
  bool clearPending_ = false;
  bool inUse_ = false;
  // Commits failed since the last one that worked; 0 while saving works.
  int failedCommits_ = 0;
  std::string problem_;
  std::function<void()> afterWrite_;
  std::unique_ptr<Db> db_;
};

}  // namespace engine
