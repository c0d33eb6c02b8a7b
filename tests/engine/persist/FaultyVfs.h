/*
 * Wraps SQLite's default file layer: an open goes through xOpen, which lets the default layer open
 * the real file in memory directly behind its own File record. After that SQLite calls the method
 * table here, and most entries pass straight on to the real file. The open, delete, write and
 * shared-memory calls first consult one global set of faults. FaultScope registers the layer and
 * fills that set, then clears it when it ends, so a store has to be opened after the first scope
 * or an explicit installFaultyVfs().
 */
#pragma once
// An SQLite file layer over the default one that fails the way a troubled environment does, so
// tests can meet read-only and full disks without root and without mounting anything (tests run
// as root, which no permission bit stops). Stores opened with the name kFaultyVfs use it; the
// faults apply while a FaultScope lives.
//
// - readOnlyFile: the main database opens for reading only, as SQLite opens a file it may not write.
// - readOnlyFolder: no file can be created or deleted (EACCES), as in a folder without write
//   permission; files already there open as usual.
// - quota: the folder holding a file may hold this many bytes in all; writing past it fails as a
//   full disk does (ENOSPC), the shared-memory index included.

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <new>
#include <system_error>
#include <utility>

namespace test {

inline constexpr const char* kFaultyVfs = "faulty";

struct Faults {
  bool readOnlyFile = false;
  bool readOnlyFolder = false;
  // Empty means no limit, while 0 forbids any growth.
  std::optional<std::uintmax_t> quota;
};

namespace faulty {

// Shared by every file of this layer and read at each call, so a quota also hits files opened
// before the scope began. readOnlyFile is looked at in xOpen alone and leaves open files as they
// are.
inline Faults active;

// SQLite allocates this as raw bytes and knows it as a sqlite3_file, so `base` must stay the first
// member for the casts to hold. `real` points just past the struct, and `path` is constructed and
// destroyed by hand.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  std::filesystem::path path;
};

// Finds the default layer through pAppData, so it works only once installFaultyVfs() has
// registered this one.
inline sqlite3_vfs* real() { return static_cast<sqlite3_vfs*>(sqlite3_vfs_find(kFaultyVfs)->pAppData); }
inline sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts regular files directly in the folder, so the database, its journal or log and the
// shared-memory index share one quota. Subfolders do not count, and a folder that cannot be read
// gives 0.
inline std::uintmax_t folderBytes(const std::filesystem::path& file) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    if (entry.is_regular_file(ec)) total += entry.file_size(ec);
  }
  return total;
}

// Whether growing `file` from `size` to `end` bytes stays within the quota.
inline bool fits(const std::filesystem::path& file, std::uintmax_t size, std::uintmax_t end) {
  // Rewriting bytes a file already has is allowed even over quota, as on a full disk.
  if (!active.quota || end <= size) return true;
  // With a quota of 100 and 90 bytes in the folder, growing a file from 40 to 52 asks for 12 more:
  // 102 is too many, so it fails.
  return folderBytes(file) + (end - size) <= *active.quota;
}

inline int xClose(sqlite3_file* f) {
  sqlite3_file* r = realOf(f);
  int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
  // SQLite frees the record without running destructors, so the path is destroyed here or its
  // memory leaks.
  reinterpret_cast<File*>(f)->path.~path();
  return rc;
}
inline int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
inline int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_file* r = realOf(f);
  sqlite3_int64 size = 0;
  // The current size decides whether the write grows the file: of 4096 bytes at offset 4096 in a
  // 6144-byte file, 2048 are new.
  r->pMethods->xFileSize(r, &size);
  if (!fits(reinterpret_cast<File*>(f)->path, static_cast<std::uintmax_t>(size), static_cast<std::uintmax_t>(offset + amount))) {
    errno = ENOSPC;
    return SQLITE_FULL;
  }
  return r->pMethods->xWrite(r, data, amount, offset);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
inline int xSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
inline int xLock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); }
inline int xUnlock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); }
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
inline int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
inline int xShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
  std::filesystem::path shm = reinterpret_cast<File*>(f)->path;
  // SQLite names the index after the database with this suffix. It is not opened through xOpen, so
  // its growth has to be checked here.
  shm += "-shm";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::exists(shm, ec) ? std::filesystem::file_size(shm, ec) : 0;
  // Regions count from 0, so region 1 of 32768 bytes needs a file of 65536.
  const auto end = static_cast<std::uintmax_t>(region + 1) * static_cast<std::uintmax_t>(regionSize);
  // Without `extend` SQLite asks just for a region that already exists, so nothing can grow.
  if (extend && !fits(shm, size, end)) {
    errno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
  }
  return realOf(f)->pMethods->xShmMap(realOf(f), region, regionSize, extend, out);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
inline int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory and fetch entries are present. The entries are
// positional and must follow the order of sqlite3_io_methods. The forwarders check for no missing
// method, so the default layer must offer the same set.
inline const sqlite3_io_methods methods = {3,
                                           xClose,
                                           xRead,
                                           xWrite,
                                           xTruncate,
                                           xSync,
                                           xFileSize,
                                           xLock,
                                           xUnlock,
                                           xCheckReservedLock,
                                           xFileControl,
                                           xSectorSize,
                                           xDeviceCharacteristics,
                                           xShmMap,
                                           xShmLock,
                                           xShmBarrier,
                                           xShmUnmap,
                                           xFetch,
                                           xUnfetch};

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite calls xClose after a failed open if this is set. Null keeps it from destroying a path
  // that was never constructed.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  std::error_code ec;
  // Stops just the creation of a missing file; existing ones open as usual. A temporary file may
  // come without a name and is let through.
  if (name && active.readOnlyFolder && (flags & SQLITE_OPEN_CREATE) && !std::filesystem::exists(name, ec)) {
    errno = EACCES;
    return SQLITE_CANTOPEN;
  }
  if (active.readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
    // SQLite wants exactly one access mode, so read-write is taken out before read-only goes in,
    // and CREATE goes with it because it requires read-write. Journals and logs keep their flags.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = real()->xOpen(real(), name, file->real, flags, outFlags);
  // No methods means there is nothing to close, so the record stays empty. If the default layer
  // did set them, even with an error, the code goes on so that xClose reaches the real file.
  if (file->real->pMethods == nullptr) return rc;
  new (&file->path) std::filesystem::path(name ? name : "");
  file->base.pMethods = &methods;
  return rc;
}

inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (active.readOnlyFolder) {
    errno = EACCES;
    return SQLITE_IOERR_DELETE;
  }
  return real()->xDelete(real(), name, syncDir);
}
inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real()->xAccess(real(), name, flags, out); }
inline int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real()->xFullPathname(real(), name, size, out);
}
inline int xRandomness(sqlite3_vfs*, int size, char* out) { return real()->xRandomness(real(), size, out); }
inline int xSleep(sqlite3_vfs*, int micro) { return real()->xSleep(real(), micro); }
inline int xCurrentTime(sqlite3_vfs*, double* out) { return real()->xCurrentTime(real(), out); }
inline int xGetLastError(sqlite3_vfs*, int size, char* out) { return real()->xGetLastError(real(), size, out); }
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real()->xCurrentTimeInt64(real(), out); }

}  // namespace faulty

/// Registers the faulty layer once, beside the default one.
inline void installFaultyVfs() {
  // A static local is initialised once, even with several threads, so later calls do nothing.
  static const bool installed = [] {
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs v{};
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    v.iVersion = 2;
    // Room for this layer's record and, right behind it, the default layer's own, which is where
    // xOpen puts `real`.
    v.szOsFile = static_cast<int>(sizeof(faulty::File)) + base->szOsFile;
    v.mxPathname = base->mxPathname;
    v.zName = kFaultyVfs;
    v.pAppData = base;
    v.xOpen = faulty::xOpen;
    v.xDelete = faulty::xDelete;
    v.xAccess = faulty::xAccess;
    v.xFullPathname = faulty::xFullPathname;
    v.xRandomness = faulty::xRandomness;
    v.xSleep = faulty::xSleep;
    v.xCurrentTime = faulty::xCurrentTime;
    v.xGetLastError = faulty::xGetLastError;
    v.xCurrentTimeInt64 = faulty::xCurrentTimeInt64;
    // The 0 leaves the default layer as the default, so connections that do not name this one are
    // unaffected.
    return sqlite3_vfs_register(&v, 0) == SQLITE_OK;
  }();
  (void)installed;
}

/// Applies `faults` to every file opened through the faulty layer until it goes.
class FaultScope {
 public:
  explicit FaultScope(Faults faults) {
    installFaultyVfs();
    faulty::active = std::move(faults);
  }
  // Clears the faults completely instead of bringing back earlier ones, so an inner scope also
  // ends the faults of an outer one.
  ~FaultScope() { faulty::active = {}; }
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;
};

}  // namespace test
