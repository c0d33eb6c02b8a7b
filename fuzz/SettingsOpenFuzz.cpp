// Arbitrary bytes as a settings file (and, after a marker, as its write-ahead log), opened by the
// store. Every input must end in a store that either saves (a write survives a reopen) or says
// why it runs unsaved, never in a crash; a file the store keeps must pass SQLite's integrity check.

#include "engine/core/Log.h"
#include "engine/persist/SqliteSettings.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// What follows it in the input is the log; the fuzzer finds it from the seed corpus.
constexpr std::string_view kLogMarker = "\n--wal--\n";

fs::path dir;

void write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void clear() {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

bool intact(const fs::path& file) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
       sqlite3_step(stmt) == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  // Memory-backed when the system has it: every run syncs the file, which on a disk is most of its time.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "furrow-fuzz-settings-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  dir = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  clear();
  const fs::path file = dir / engine::SqliteSettings::kFileName;
  const std::size_t marker = input.find(kLogMarker);
  write(file, input.substr(0, marker));
  if (marker != std::string_view::npos) write(fs::path(file) += "-wal", input.substr(marker + kLogMarker.size()));

  bool saves = false;
  {
    engine::SqliteSettings store(dir);
    saves = store.onDisk();
    // A store that saves has no reason not to, and one that does not says why.
    if (saves != store.saveProblem().empty()) std::abort();
    (void)store.getInt("TotalCash");
    (void)store.getString("mystorage");
    store.setInt("fuzz", 7);
    store.endFrame();
    if (saves && !store.flush()) std::abort();
  }
  if (saves) {
    if (!intact(file)) std::abort();
    engine::SqliteSettings reopened(dir);
    if (reopened.getInt("fuzz") != 7) std::abort();
  }
  return 0;
}
