#include "engine/persist/SqliteSettings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// "FrSt" in the file header marks a database as a settings store of ours, so a stray SQLite file of
// another program dropped under our name is recognised as such instead of being half-read.
constexpr std::int32_t kApplicationId = 0x46725374;
constexpr int kSchemaVersion = 1;

// At open and on flush a short wait for a lock is fine; a frame never waits: a busy commit is
// simply retried at the next frame.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kFlushBusyTimeoutMs = 1000;
constexpr int kFrameBusyTimeoutMs = 0;

// synchronous=NORMAL: in WAL mode a commit then appends to the log without an fsync. Once COMMIT
// returns, the frame sits in the operating system's cache, which outlives the process, so a crash
// or a SIGKILL loses nothing committed and the file stays consistent. Only a power loss or an OS
// crash can roll back the last commits, and never into a damaged file. FULL would add an fsync to
// every frame that writes anything — milliseconds on phone flash, enough to drop frames — to cover
// exactly that case, which flush() covers at the moments it matters (quit, going to the background)
// by checkpointing, which syncs the log and the database.
constexpr const char* kSynchronous = "PRAGMA synchronous = NORMAL";

constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value"
    ") WITHOUT ROWID";

static_assert(std::variant_size_v<SettingValue> == 3, "the kinds are stored as the variant index");

struct OpenFailure {
  // Another process holds the file: it may well be healthy, so it is left alone.
  bool busy = false;
  std::string reason;
};

bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that yields one value and returns that value as text in `out`.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  std::string text;
  int rc = queryText(db, sql, text);
  if (rc == SQLITE_OK) out = std::strtoll(text.c_str(), nullptr, 10);
  return rc;
}

// Runs a prepared statement that returns no rows and makes it ready to run again.
int run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // Never a null pointer, which SQLite would bind as NULL rather than as an empty text.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The value of column 2 of a stored row, or nullopt when it does not fit its kind.
std::optional<SettingValue> readValue(sqlite3_stmt* stmt) {
  std::int64_t kind = sqlite3_column_int64(stmt, 1);
  int type = sqlite3_column_type(stmt, 2);
  if (kind == 0 && type == SQLITE_INTEGER) {
    std::int64_t i = sqlite3_column_int64(stmt, 2);
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return SettingValue(std::in_place_index<0>, static_cast<std::int32_t>(i));
  }
  if (kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    return SettingValue(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(stmt, 2)));
  }
  if (kind == 1 && type == SQLITE_NULL) {
    return SettingValue(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
  }
  if (kind == 2 && type == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(stmt, 2);
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2));
    return SettingValue(std::in_place_index<2>, std::string(reinterpret_cast<const char*>(text), size));
  }
  return std::nullopt;
}

// Floats compare by their bits, so rewriting a NaN is not a change and writing -0 over 0 is.
bool sameValue(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<1>(&a)) {
    const float* fb = std::get_if<1>(&b);
    return std::memcmp(fa, fb, sizeof(float)) == 0;
  }
  return a == b;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool isPresent(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// SQLite's side files; moving the database without them would leave a stale log or journal next to
// the fresh store.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Moves `file` and its side files aside under one dated name. Returns the new name of `file`, or
// nullopt with `error` set when `file` itself could not be moved.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  std::string stamp = ".corrupt-" + timestamp();
  fs::path backup = withSuffix(file, stamp);
  for (int n = 2; isPresent(backup); ++n) backup = withSuffix(file, stamp + "-" + std::to_string(n));

  std::error_code ec;
  fs::rename(file, backup, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (std::string_view suffix : kSideFiles) {
    fs::path side = withSuffix(file, suffix);
    if (!isPresent(side)) continue;
    fs::rename(side, withSuffix(backup, suffix), ec);
    if (!ec) continue;
    logWarning("settings: cannot move {} aside ({}); deleting it", side.string(), ec.message());
    fs::remove(side, ec);
  }
  return backup;
}

void removeWithSideFiles(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (std::string_view suffix : kSideFiles) fs::remove(withSuffix(file, suffix), ec);
}

}  // namespace

struct SqliteSettings::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    for (sqlite3_stmt* stmt : {begin, commit, rollback, upsert, erase, eraseAll}) sqlite3_finalize(stmt);
    sqlite3_close_v2(handle);
  }

  std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  int prepare(const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  }

  // Stores one queued write; nullopt deletes the key.
  int write(const std::string& key, const std::optional<SettingValue>& value) {
    if (!value) {
      int rc = bindText(erase, 1, key);
      return rc == SQLITE_OK ? run(erase) : rc;
    }
    int rc = bindText(upsert, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, static_cast<int>(value->index()));
    if (rc == SQLITE_OK) {
      switch (value->index()) {
        case 0: rc = sqlite3_bind_int(upsert, 3, std::get<0>(*value)); break;
        case 1: {
          float f = std::get<1>(*value);
          rc = std::isnan(f) ? sqlite3_bind_null(upsert, 3) : sqlite3_bind_double(upsert, 3, f);
          break;
        }
        default: rc = bindText(upsert, 3, std::get<2>(*value)); break;
      }
    }
    return rc == SQLITE_OK ? run(upsert) : rc;
  }

  // Whether the database is empty or holds our table, read before anything is written to it, so a
  // file that turns out not to be ours goes into its backup exactly as it was found.
  enum class Contents { Empty, Ours, Foreign };
  Contents inspect(OpenFailure& failure) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // The first statement reads the header, so this is where a file that is not SQLite shows.
    int rc = queryInt(handle, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt(handle, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt(handle, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) {
      failure.busy = isBusy(rc);
      failure.reason = "cannot read it: " + error();
      return Contents::Foreign;
    }
    if (applicationId == 0 && version == 0 && objects == 0) return Contents::Empty;
    if (applicationId != kApplicationId) {
      failure.reason = fmt::format("it is not a settings store (application id {:#x}, {} schema objects)", applicationId, objects);
      return Contents::Foreign;
    }
    if (version != kSchemaVersion) {
      failure.reason = fmt::format("its schema version is {}, this build reads version {}", version, kSchemaVersion);
      return Contents::Foreign;
    }
    return Contents::Ours;
  }

  bool load(MemorySettings& values, OpenFailure& failure) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(handle, "SELECT key, kind, value FROM settings", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(select, 0);
      std::string key(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      std::optional<SettingValue> value = readValue(select);
      if (value) {
        values.set(key, std::move(*value));
      } else {
        logWarning("settings: the stored value of key '{}' does not match its kind; ignoring it", key);
      }
      rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
      failure.reason = "cannot read its settings table: " + error();
      values.deleteAll();
      return false;
    }
    return true;
  }

  // Opens `file`, checks it and reads every value into `values`. Returns null, with `failure`
  // saying why, when the file cannot be used.
  static std::unique_ptr<Db> open(const fs::path& file, MemorySettings& values, OpenFailure& failure) {
    auto db = std::make_unique<Db>();
    auto fail = [&](int rc, std::string reason) {
      failure.busy = isBusy(rc);
      failure.reason = std::move(reason);
      return nullptr;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open it: " + db->error());
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kOpenBusyTimeoutMs);
    // Closing the last connection normally checkpoints and deletes the -wal and -shm files; until
    // the file is accepted, a failed open must leave them exactly as found, for the backup.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Contents contents = db->inspect(failure);
    if (contents == Contents::Foreign) return nullptr;

    // Cheap at the size of a settings store, and it catches damage that reads alone would hit
    // only later, mid-game, when nothing can be done about it any more.
    std::string check;
    rc = queryText(db->handle, "PRAGMA integrity_check(1)", check);
    if (rc != SQLITE_OK) return fail(rc, "cannot check it: " + db->error());
    if (check != "ok") return fail(rc, "its integrity check failed: " + check);

    std::string mode;
    rc = queryText(db->handle, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot switch it to write-ahead logging: " + db->error());
    if (mode != "wal") return fail(rc, "cannot switch it to write-ahead logging (journal mode stays '" + mode + "')");
    if (contents == Contents::Empty) {
      std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                                       kCreateTable, kApplicationId, kSchemaVersion);
      if ((rc = exec(db->handle, create.c_str())) != SQLITE_OK) return fail(rc, "cannot create the settings table: " + db->error());
    }
    if ((rc = exec(db->handle, kSynchronous)) != SQLITE_OK) return fail(rc, "cannot set its sync mode: " + db->error());
    if ((rc = db->prepare("BEGIN IMMEDIATE", db->begin)) != SQLITE_OK ||
        (rc = db->prepare("COMMIT", db->commit)) != SQLITE_OK ||
        (rc = db->prepare("ROLLBACK", db->rollback)) != SQLITE_OK ||
        (rc = db->prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", db->upsert)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM settings WHERE key = ?1", db->erase)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM settings", db->eraseAll)) != SQLITE_OK) {
      return fail(rc, "its settings table is not the expected one: " + db->error());
    }
    if (!db->load(values, failure)) return nullptr;
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
  }
};

SqliteSettings::SqliteSettings(const fs::path& dataDir) {
  if (dataDir.empty()) {
    logError("settings: no data folder; settings are kept in memory and will not be saved this run");
    return;
  }
  file_ = dataDir / kFileName;
  bool existed = isPresent(file_);

  OpenFailure failure;
  db_ = Db::open(file_, values_, failure);
  if (db_) {
    logInfo("settings: opened {} (keys: {})", file_.string(), values_.size());
    return;
  }
  if (failure.busy) {
    logError("settings: {} is locked by another process ({}); settings are kept in memory and will not be saved this run",
             file_.string(), failure.reason);
    return;
  }
  if (!existed) {
    removeWithSideFiles(file_);
    logError("settings: cannot create {} ({}); settings are kept in memory and will not be saved this run",
             file_.string(), failure.reason);
    return;
  }

  std::string moveError;
  std::optional<fs::path> backup = moveAside(file_, moveError);
  if (!backup) {
    logError("settings: {} is unusable ({}) and cannot be moved aside ({}); settings are kept in memory and will not "
             "be saved this run",
             file_.string(), failure.reason, moveError);
    return;
  }
  logError("settings: {} is unusable ({}); moved it to {} and started a fresh store", file_.string(), failure.reason,
           backup->string());

  OpenFailure freshFailure;
  db_ = Db::open(file_, values_, freshFailure);
  if (!db_) {
    removeWithSideFiles(file_);
    logError("settings: cannot create a fresh store at {} ({}); settings are kept in memory and will not be saved this run",
             file_.string(), freshFailure.reason);
  }
}

SqliteSettings::~SqliteSettings() { flush(); }

void SqliteSettings::queue(std::string_view key, std::optional<SettingValue> value) {
  if (!db_) return;
  auto it = pending_.find(key);
  if (it != pending_.end()) {
    it->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
}

void SqliteSettings::set(std::string_view key, SettingValue value) {
  // Memory always equals the file plus the queue, so a write memory already holds changes nothing.
  const SettingValue* old = values_.find(key);
  if (old && sameValue(*old, value)) return;
  queue(key, value);
  values_.set(key, std::move(value));
}

void SqliteSettings::deleteKey(std::string_view key) {
  if (!values_.hasKey(key)) return;
  queue(key, std::nullopt);
  values_.deleteKey(key);
}

void SqliteSettings::deleteAll() {
  values_.deleteAll();
  if (!db_) return;
  pending_.clear();
  clearPending_ = true;
}

bool SqliteSettings::commit(int busyTimeoutMs) {
  if (!db_ || (pending_.empty() && !clearPending_)) return true;
  sqlite3_busy_timeout(db_->handle, busyTimeoutMs);
  int rc = run(db_->begin);
  if (rc == SQLITE_OK && clearPending_) rc = run(db_->eraseAll);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = db_->write(it->first, it->second);
  if (rc == SQLITE_OK) rc = run(db_->commit);
  // The bindings point into the queue, which is about to go.
  sqlite3_clear_bindings(db_->upsert);
  sqlite3_clear_bindings(db_->erase);

  if (rc != SQLITE_OK) {
    std::string reason = db_->error();
    if (!sqlite3_get_autocommit(db_->handle)) run(db_->rollback);
    if (!failing_) {
      logError("settings: cannot save to {} ({}); changes stay in memory and saving is retried every frame",
               file_.string(), reason);
    }
    failing_ = true;
    return false;
  }
  pending_.clear();
  clearPending_ = false;
  if (failing_) logInfo("settings: saving to {} works again", file_.string());
  failing_ = false;
  if (afterWrite_) afterWrite_();
  return true;
}

void SqliteSettings::endFrame() { commit(kFrameBusyTimeoutMs); }

void SqliteSettings::flush() {
  if (!db_ || !commit(kFlushBusyTimeoutMs)) return;
  int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && !isBusy(rc)) {
    logWarning("settings: cannot checkpoint {} ({}); the saved values are safe from a crash but not yet from a power loss",
               file_.string(), db_->error());
  } else if (afterWrite_) {
    afterWrite_();
  }
}

}  // namespace engine
