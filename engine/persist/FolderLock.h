#pragma once
// One running game per data folder: an exclusive advisory lock on a file in the folder, held for
// as long as the lock object lives. Two games writing one store would each save from a stale copy
// of the other's progress, so the second one must know before it writes anything.
//
// The lock belongs to the open file, not to the process: two locks taken on one folder within a
// process exclude each other too, and the operating system drops the lock of a process that dies,
// so a crash never leaves the folder locked. The lock file itself holds nothing and is left in place.
//
// In a browser file locks do nothing, and each page of the game works on its own copy of the
// files in the browser's storage. There the page holds the browser's lock on that storage while it
// is open (app/web/pre.js), and a lock file in it reads as held while another page has the storage.
// Locks within one page do not exclude each other: a page runs one game.

#include <filesystem>

namespace engine {

class FolderLock {
 public:
  enum class Result {
    Taken,
    /// Another holder has it.
    Held,
    /// The lock file cannot be opened (see error()): a read-only or full disk, a missing folder.
    Failed,
  };

  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock on `file` (created when missing) without waiting; a lock already taken by this
  /// object is released first.
  Result take(const std::filesystem::path& file);
  void release();
  bool held() const { return fd_ >= 0; }
  /// The errno of the last Failed take.
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace engine
