#pragma once
// Settings kept in an SQLite database in write-ahead-log mode, at <data dir>/settings.sqlite3.
//
// Reads are served from memory. A write changes memory at once and joins the queue of the frame;
// endFrame() commits the queue in one transaction, so a crash or a kill loses at most the frame in
// progress, and a frame never waits on more than one commit. Writes to one key within a frame
// coalesce to the last, and writes that change nothing are not queued at all. When a commit fails
// (disk full, another process holding the lock) the queue is kept and retried the next frame.
//
// Opening never fails. A file that cannot be opened or is damaged (not SQLite, malformed pages, a
// failed integrity check, a schema that is not ours) is reported, moved aside with its -wal and
// -shm as settings.sqlite3.corrupt-YYYYMMDD-HHMMSS, and a fresh store is created in its place. When
// not even a fresh file can be created (a read-only folder) the store reports it and keeps its
// values in memory for this run, so the game still runs.
//
// The table: settings(key TEXT PRIMARY KEY, kind INTEGER, value). `kind` is the SettingValue index
// (0 integer, 1 float, 2 string) and `value` holds it untyped, so SQLite keeps each exactly as
// written. SQLite cannot store a NaN, so a float NaN is written as NULL and reads back as NaN.

#include "engine/persist/MemorySettings.h"
#include "engine/persist/Settings.h"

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

  /// Opens or creates dataDir/settings.sqlite3. An empty dataDir means there is nowhere to save:
  /// the store then works in memory only.
  explicit SqliteSettings(const std::filesystem::path& dataDir);
  /// Commits what is still queued.
  ~SqliteSettings() override;

  const SettingValue* find(std::string_view key) const override { return values_.find(key); }
  void set(std::string_view key, SettingValue value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  void endFrame() override;
  /// Commits the queue, then checkpoints the log so the saved state also survives a power loss.
  void flush() override;

  /// Runs after every commit and checkpoint that changed the files, so a platform that keeps
  /// files in memory (the browser's) can make them durable at once; also from the destructor,
  /// which flushes, so what it uses must outlive the store.
  void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

  /// False when no database could be used, so values last for this run only.
  bool onDisk() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Db;

  void queue(std::string_view key, std::optional<SettingValue> value);
  bool commit(int busyTimeoutMs);

  std::filesystem::path file_;
  MemorySettings values_;
  // Per key, the value to store or nullopt to delete; applied after clearing when clearPending_.
  std::map<std::string, std::optional<SettingValue>, std::less<>> pending_;
  bool clearPending_ = false;
  bool failing_ = false;
  std::function<void()> afterWrite_;
  std::unique_ptr<Db> db_;
};

}  // namespace engine
