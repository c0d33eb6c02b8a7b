#pragma once
// One running game per data folder: an exclusive advisory lock on a file in the folder, held for
// as long as the lock object lives. Two games writing one store would each save from a stale copy
// of the other's progress, so the second one must know before it writes anything.
//
// The lock belongs to the open file, not to the process: two locks taken on one folder within a
// process exclude each other too, and the operating system drops the lock of a process that dies,
// so a crash never leaves the folder locked. The lock file itself holds nothing and is left in place.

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
