#include "engine/persist/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// The page answers, having asked the browser for its storage before the game started. Under node
// (tests and automation) there is no page to ask, and two runs on one folder are not kept apart.
EM_JS(int, heldByAnotherPage, (const char* file), {
  var held = Module['furrowStorageHeldElsewhere'];
  return held && held(UTF8ToString(file)) ? 1 : 0;
});

}  // namespace
#endif

FolderLock::Result FolderLock::take(const std::filesystem::path& file) {
  release();
#ifdef __EMSCRIPTEN__
  if (heldByAnotherPage(file.c_str())) return Result::Held;
#endif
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
