#pragma once
// A second, independent connection to a settings database: what is on disk, not what the store
// holds in memory.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace test {

class SqliteReader {
 public:
  /// Opens an existing file; ok() is false when there is none.
  explicit SqliteReader(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
    }
  }
  ~SqliteReader() { sqlite3_close_v2(db_); }
  SqliteReader(const SqliteReader&) = delete;
  SqliteReader& operator=(const SqliteReader&) = delete;

  bool ok() const { return db_ != nullptr; }
  /// Closing the last connection normally checkpoints the log and deletes it; this keeps the files
  /// as they were, so the next opener meets them as a crash left them.
  void leaveLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
  sqlite3* handle() const { return db_; }

  /// The first column of the first row of `sql` as text; nullopt on error or no row.
  std::optional<std::string> query(const std::string& sql, const std::string& parameter = {}) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
    if (sqlite3_bind_parameter_count(stmt) > 0) {
      sqlite3_bind_text(stmt, 1, parameter.data(), static_cast<int>(parameter.size()), SQLITE_TRANSIENT);
    }
    std::optional<std::string> result;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = std::string(text ? reinterpret_cast<const char*>(text) : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return result;
  }

  /// The stored value of `key` as text, nullopt when the key is not on disk.
  std::optional<std::string> value(const std::string& key) const {
    return query("SELECT value FROM settings WHERE key = ?1", key);
  }
  int rowCount() const { return std::stoi(query("SELECT count(*) FROM settings").value_or("-1")); }
  std::string integrity() const { return query("PRAGMA integrity_check").value_or("<no answer>"); }
  bool exec(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace test
