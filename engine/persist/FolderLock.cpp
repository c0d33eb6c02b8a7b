#include "engine/persist/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::Result FolderLock::take(const std::filesystem::path& file) {
  release();
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int createError = errno;
  // A lock file left by an earlier run in a folder that has since become read-only still locks:
  // the lock needs the file open, not writable.
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // With no file to open read-only, why it could not be created is the news.
    error_ = errno == ENOENT ? createError : errno;
    return Result::Failed;
  }
  int rc;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    error_ = errno;
    close(fd);
    return error_ == EWOULDBLOCK ? Result::Held : Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

}  // namespace engine
