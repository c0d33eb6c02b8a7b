#include "engine/persist/SqliteSettings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cerrno>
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

// The log is checkpointed into the database once it holds this many pages (SQLite's default is
// 1000), and cut back to this size when it starts over: a store this small never needs a big log,
// and on a nearly full disk every page the log keeps is a page no commit can use.
constexpr const char* kLogLimits = "PRAGMA wal_autocheckpoint = 256; PRAGMA journal_size_limit = 1048576";

// Why a file could not be opened, which decides what happens to it.
enum class Trouble {
  // The file is not a store of ours, or a broken one: moved aside for a fresh store.
  Damage,
  // The file may well be healthy; what is around it keeps it from being written: left alone.
  Environment,
  // A store of a newer version of the game: left alone, and nothing is read from it.
  Newer,
};

// SQLite's own verdict on a failed step: only "not a database" and "corrupt" speak about the file.
Trouble troubleOf(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Trouble::Damage : Trouble::Environment;
}

// The same for the steps that use our table: there, SQLite's generic error means the table is not
// the one we made, which a file carrying our mark can have only by damage.
Trouble troubleOfSchemaStep(int rc) { return (rc & 0xff) == SQLITE_ERROR ? Trouble::Damage : troubleOf(rc); }

constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value"
    ") WITHOUT ROWID";

static_assert(std::variant_size_v<SettingValue> == 3, "the kinds are stored as the variant index");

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
// Which of kSideFiles were present, in that order.
using SideFiles = std::array<bool, std::size(kSideFiles)>;

SideFiles sideFilesOf(const fs::path& file) {
  SideFiles present{};
  for (std::size_t i = 0; i < present.size(); ++i) present[i] = isPresent(withSuffix(file, kSideFiles[i]));
  return present;
}

// Removes the side files that were not there `before`: an open that fails creates an empty log
// and index, which belong neither beside a file left alone nor in its backup.
void removeCreatedSideFiles(const fs::path& file, const SideFiles& before) {
  std::error_code ec;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!before[i]) fs::remove(withSuffix(file, kSideFiles[i]), ec);
  }
}

// Moves `file` and the side files it had aside under one dated name. Returns the new name of
// `file`, or nullopt with `error` set when `file` itself could not be moved.
std::optional<fs::path> moveAside(const fs::path& file, const SideFiles& had, std::string& error) {
  std::string stamp = ".corrupt-" + timestamp();
  fs::path backup = withSuffix(file, stamp);
  for (int n = 2; isPresent(backup); ++n) backup = withSuffix(file, stamp + "-" + std::to_string(n));

  std::error_code ec;
  fs::rename(file, backup, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (std::size_t i = 0; i < had.size(); ++i) {
    fs::path side = withSuffix(file, kSideFiles[i]);
    if (!had[i] || !isPresent(side)) continue;
    fs::rename(side, withSuffix(backup, kSideFiles[i]), ec);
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

// A file name as an SQLite URI, for the query parameters only a URI can carry.
std::string fileUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

// What went wrong, as a player reads it under "Progress cannot be saved: ". `sysErrno` is what the
// operating system said, which tells a full or read-only disk from other failures.
std::string playerReason(int rc, int sysErrno) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return "the disk is full";
  if (sysErrno == EROFS) return "the disk is read-only";
  if (rc == SQLITE_READONLY_DIRECTORY) return "the save folder is read-only";
  if (primary == SQLITE_READONLY) return "the save file is read-only";
  if (sysErrno == EACCES || sysErrno == EPERM || primary == SQLITE_PERM || primary == SQLITE_AUTH) {
    return "no permission to write the save folder";
  }
  if (primary == SQLITE_NOMEM) return "the game is out of memory";
  if (isBusy(rc)) return "another program holds the save file";
  if (primary == SQLITE_CANTOPEN) return "the save file cannot be opened";
  if (primary == SQLITE_IOERR) return "the disk reported an error";
  return sqlite3_errstr(rc);
}

bool isDiskFull(int rc, int sysErrno) {
  return (rc & 0xff) == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT;
}

const char* vfsName(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

}  // namespace

struct SqliteSettings::OpenFailure {
  Trouble kind = Trouble::Environment;
  // SQLite's result and the operating system's errno of the step that failed, for the player.
  int rc = SQLITE_OK;
  int sysErrno = 0;
  // For the log.
  std::string detail;
  // The values were read before the failure, so the store can run on them.
  bool loaded = false;
};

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
  int systemErrno() const { return handle ? sqlite3_system_errno(handle) : 0; }

  // Fills `failure` from the step that just failed; returns false for the caller to pass on.
  bool fail(OpenFailure& failure, Trouble kind, int rc, std::string detail) const {
    failure.kind = kind;
    failure.rc = rc;
    failure.sysErrno = systemErrno();
    failure.detail = std::move(detail);
    return false;
  }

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
  enum class Contents { Empty, Ours };
  bool inspect(Contents& contents, OpenFailure& failure) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // The first statement reads the header, so this is where a file that is not SQLite shows.
    int rc = queryInt(handle, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt(handle, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt(handle, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fail(failure, troubleOf(rc), rc, "cannot read it: " + error());
    if (applicationId == 0 && version == 0 && objects == 0) {
      contents = Contents::Empty;
      return true;
    }
    if (applicationId != kApplicationId) {
      return fail(failure, Trouble::Damage, rc,
                  fmt::format("it is not a settings store (application id {:#x}, {} schema objects)", applicationId, objects));
    }
    if (version > kSchemaVersion) {
      return fail(failure, Trouble::Newer, rc,
                  fmt::format("it was written by a newer version of the game (schema version {}; this build reads {})",
                              version, kSchemaVersion));
    }
    if (version != kSchemaVersion) {
      return fail(failure, Trouble::Damage, rc, fmt::format("its schema version {} was never written by the game", version));
    }
    contents = Contents::Ours;
    return true;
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
      values.deleteAll();
      return fail(failure, troubleOfSchemaStep(rc), rc, "cannot read its settings table: " + error());
    }
    return true;
  }

  // Opens `file` for writing, checks it and reads every value into `values`. Returns null, with
  // `failure` saying why, when the file cannot be used; values read before a failure of the
  // environment stay in `values` (failure.loaded), any others are dropped.
  static std::unique_ptr<Db> open(const fs::path& file, const std::string& vfs, MemorySettings& values,
                                  OpenFailure& failure) {
    auto db = std::make_unique<Db>();
    auto fail = [&](Trouble kind, int rc, std::string detail) {
      db->fail(failure, kind, rc, std::move(detail));
      if (kind != Trouble::Environment) {
        values.deleteAll();
        failure.loaded = false;
      }
      return nullptr;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName(vfs));
    if (rc != SQLITE_OK) return fail(troubleOf(rc), rc, "cannot open it: " + db->error());
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kOpenBusyTimeoutMs);
    // Closing the last connection normally checkpoints and deletes the -wal and -shm files; until
    // the file is accepted, a failed open must leave them exactly as found.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Contents contents = Contents::Empty;
    if (!db->inspect(contents, failure)) return nullptr;
    if (contents == Contents::Ours) {
      // Cheap at the size of a settings store, and it catches damage that reads alone would hit
      // only later, mid-game, when nothing can be done about it any more.
      std::string check;
      rc = queryText(db->handle, "PRAGMA integrity_check(1)", check);
      if (rc != SQLITE_OK) return fail(troubleOf(rc), rc, "cannot check it: " + db->error());
      if (check != "ok") return fail(Trouble::Damage, rc, "its integrity check failed: " + check);
      if (!db->load(values, failure)) return nullptr;
      failure.loaded = true;
    }
    // SQLite opens a file it may not write read-only without a word; only writing would tell.
    if (sqlite3_db_readonly(db->handle, "main") == 1) return fail(Trouble::Environment, SQLITE_READONLY, "it is read-only");

    std::string mode;
    rc = queryText(db->handle, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail(troubleOf(rc), rc, "cannot switch it to write-ahead logging: " + db->error());
    if (mode != "wal") {
      return fail(Trouble::Environment, SQLITE_CANTOPEN,
                  "cannot switch it to write-ahead logging (journal mode stays '" + mode + "')");
    }
    if ((rc = exec(db->handle, kLogLimits)) != SQLITE_OK) return fail(troubleOf(rc), rc, "cannot limit its log: " + db->error());
    if (contents == Contents::Empty) {
      std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                                       kCreateTable, kApplicationId, kSchemaVersion);
      if ((rc = exec(db->handle, create.c_str())) != SQLITE_OK) {
        return fail(troubleOf(rc), rc, "cannot create the settings table: " + db->error());
      }
    }
    if ((rc = exec(db->handle, kSynchronous)) != SQLITE_OK) return fail(troubleOf(rc), rc, "cannot set its sync mode: " + db->error());
    if ((rc = db->prepare("BEGIN IMMEDIATE", db->begin)) != SQLITE_OK ||
        (rc = db->prepare("COMMIT", db->commit)) != SQLITE_OK ||
        (rc = db->prepare("ROLLBACK", db->rollback)) != SQLITE_OK ||
        (rc = db->prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", db->upsert)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM settings WHERE key = ?1", db->erase)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM settings", db->eraseAll)) != SQLITE_OK) {
      return fail(troubleOfSchemaStep(rc), rc, "its settings table is not the expected one: " + db->error());
    }
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
  }

  // Reads every value of `file` into `values` through a read-only connection, which writes nothing
  // to the file. `immutable` also keeps SQLite from its log and index, for a folder where not even
  // those can be made; it reads the main file only.
  static bool read(const fs::path& file, const std::string& vfs, bool immutable, MemorySettings& values,
                   OpenFailure& failure) {
    Db db;
    const std::string name = immutable ? fileUri(file) + "?immutable=1" : file.string();
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db.handle, flags, vfsName(vfs));
    if (rc != SQLITE_OK) return db.fail(failure, troubleOf(rc), rc, "cannot open it: " + db.error());
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, kOpenBusyTimeoutMs);
    Contents contents = Contents::Empty;
    if (!db.inspect(contents, failure)) return false;
    return contents == Contents::Empty || db.load(values, failure);
  }
};

SqliteSettings::SqliteSettings(const fs::path& dataDir, const std::string& vfs) : vfs_(vfs) {
  if (dataDir.empty()) {
    runUnsaved("there is no folder to save in", "no data folder");
    return;
  }
  file_ = dataDir / kFileName;
  const fs::path lockFile = dataDir / kLockFileName;
  switch (lock_.take(lockFile)) {
    case FolderLock::Result::Taken: openWritable(); return;
    case FolderLock::Result::Held:
      inUse_ = true;
      runUnsaved("the save folder is in use by another running game",
                 fmt::format("{} is in use by another running game, which holds {}", file_.string(), lockFile.string()));
      break;
    case FolderLock::Result::Failed:
      runUnsaved(playerReason(SQLITE_CANTOPEN, lock_.error()),
                 fmt::format("cannot create {} to lock the folder ({})", lockFile.string(), std::strerror(lock_.error())));
      break;
  }
  loadReadOnly();
}

void SqliteSettings::openWritable() {
  const bool existed = isPresent(file_);
  const SideFiles before = sideFilesOf(file_);

  OpenFailure failure;
  db_ = Db::open(file_, vfs_, values_, failure);
  if (db_) {
    logInfo("settings: opened {} (keys: {})", file_.string(), values_.size());
    return;
  }
  removeCreatedSideFiles(file_, before);
  const std::string reason = failure.kind == Trouble::Newer ? "the save was made by a newer version of the game"
                                                             : playerReason(failure.rc, failure.sysErrno);
  if (!existed) {
    removeWithSideFiles(file_);
    runUnsaved(reason, fmt::format("cannot create {} ({})", file_.string(), failure.detail));
    return;
  }
  if (failure.kind == Trouble::Newer) {
    runUnsaved(reason, fmt::format("{} is left as it is: {}", file_.string(), failure.detail));
    return;
  }
  if (failure.kind == Trouble::Environment) {
    runUnsaved(reason, fmt::format("cannot write {} ({}); it is left as it is", file_.string(), failure.detail));
    if (failure.loaded) {
      logInfo("settings: read {} key(s) from {} before that", values_.size(), file_.string());
    } else {
      loadReadOnly();
    }
    return;
  }

  std::string moveError;
  std::optional<fs::path> backup = moveAside(file_, before, moveError);
  if (!backup) {
    runUnsaved(playerReason(SQLITE_CANTOPEN, 0),
               fmt::format("{} is unusable ({}) and cannot be moved aside ({})", file_.string(), failure.detail, moveError));
    return;
  }
  logError("settings: {} is unusable ({}); moved it to {} and started a fresh store", file_.string(), failure.detail,
           backup->string());

  OpenFailure freshFailure;
  db_ = Db::open(file_, vfs_, values_, freshFailure);
  if (!db_) {
    removeWithSideFiles(file_);
    runUnsaved(playerReason(freshFailure.rc, freshFailure.sysErrno),
               fmt::format("cannot create a fresh store at {} ({})", file_.string(), freshFailure.detail));
  }
}

void SqliteSettings::loadReadOnly() {
  if (!isPresent(file_)) return;
  const SideFiles before = sideFilesOf(file_);
  OpenFailure failure;
  // Reading past a lock could meet pages half written by their holder, so only a file that merely
  // cannot get its log and index is read as it lies.
  if (Db::read(file_, vfs_, false, values_, failure) ||
      (!isBusy(failure.rc) && Db::read(file_, vfs_, true, values_, failure))) {
    logInfo("settings: read {} key(s) from {} without writing to it", values_.size(), file_.string());
  } else {
    logWarning("settings: cannot read {} either ({}); starting without its values", file_.string(), failure.detail);
  }
  // Only while no other game has the folder: the side files of a running game are its own.
  if (lock_.held()) removeCreatedSideFiles(file_, before);
}

void SqliteSettings::runUnsaved(std::string problem, const std::string& detail) {
  problem_ = std::move(problem);
  logError("settings: {}; settings are kept in memory and will not be saved this run", detail);
}

SqliteSettings::~SqliteSettings() {
  if (!flush()) {
    logError("settings: {} change(s) of this run could not be saved to {}: {}", unsavedKeys(),
             file_.empty() ? "any file" : file_.string(), problem_);
  }
}

void SqliteSettings::queue(std::string_view key, std::optional<SettingValue> value) {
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
  pending_.clear();
  clearPending_ = true;
}

int SqliteSettings::writeQueue(int busyTimeoutMs, std::string& error, int& sysErrno) {
  sqlite3_busy_timeout(db_->handle, busyTimeoutMs);
  int rc = run(db_->begin);
  if (rc == SQLITE_OK && clearPending_) rc = run(db_->eraseAll);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = db_->write(it->first, it->second);
  if (rc == SQLITE_OK) rc = run(db_->commit);
  // The bindings point into the queue, which is about to go.
  sqlite3_clear_bindings(db_->upsert);
  sqlite3_clear_bindings(db_->erase);
  if (rc != SQLITE_OK) {
    error = db_->error();
    sysErrno = db_->systemErrno();
    if (!sqlite3_get_autocommit(db_->handle)) run(db_->rollback);
  }
  return rc;
}

bool SqliteSettings::commit(int busyTimeoutMs) {
  if (pending_.empty() && !clearPending_) return true;
  if (!db_) return false;
  std::string error;
  int sysErrno = 0;
  int rc = writeQueue(busyTimeoutMs, error, sysErrno);
  // The log grows into the free space between checkpoints, and once it has filled the disk no
  // commit fits any more; emptying it into the database makes room for this one.
  if (rc != SQLITE_OK && isDiskFull(rc, sysErrno) &&
      sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
    rc = writeQueue(busyTimeoutMs, error, sysErrno);
  }
  if (rc != SQLITE_OK) {
    if (failedCommits_ == 0) {
      logError("settings: cannot save to {} ({}); {} unsaved key(s) stay in memory and saving is retried every frame",
               file_.string(), error, unsavedKeys());
    }
    ++failedCommits_;
    problem_ = playerReason(rc, sysErrno);
    return false;
  }
  if (failedCommits_ > 0) {
    logInfo("settings: saving to {} works again: {} key(s) saved after {} failed attempt(s)", file_.string(),
            unsavedKeys(), failedCommits_);
  }
  failedCommits_ = 0;
  problem_.clear();
  pending_.clear();
  clearPending_ = false;
  if (afterWrite_) afterWrite_();
  return true;
}

void SqliteSettings::endFrame() { commit(kFrameBusyTimeoutMs); }

bool SqliteSettings::flush() {
  if (!commit(kFlushBusyTimeoutMs)) return false;
  if (!db_) return true;
  int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && !isBusy(rc)) {
    logWarning("settings: cannot checkpoint {} ({}); the saved values are safe from a crash but not yet from a power loss",
               file_.string(), db_->error());
  } else if (afterWrite_) {
    afterWrite_();
  }
  return true;
}

}  // namespace engine
