/*
 * Chooses one data folder, makes its path absolute and creates it. The helpers return an empty
 * path when their source gives nothing, which sends resolveDataDir on to the next source. The
 * first source that answers is final: if its folder cannot be created, later ones are not tried.
 */
#include "engine/persist/DataDir.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The XDG rules ignore an empty or relative XDG_DATA_HOME.
fs::path xdgDataHome() {
  const char* value = std::getenv("XDG_DATA_HOME");
  if (value == nullptr || *value == '\0') return {};
  fs::path dir(value);
  return dir.is_absolute() ? dir : fs::path();
}

// HOME first, as shells and SDL do; the password database covers services started without it.
fs::path homeDir() {
  const char* value = std::getenv("HOME");
  if (value != nullptr && *value != '\0') return value;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report, hence the fixed size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  if (found->pw_dir == nullptr || *found->pw_dir == '\0') return {};
  // pw_dir points into buffer, so the returned path must copy it before buffer goes.
  return found->pw_dir;
}

}  // namespace

fs::path resolveDataDir(const fs::path& overrideDir) {
  fs::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (fs::path xdg = xdgDataHome(); !xdg.empty()) {
    dir = xdg / "furrow";
  } else if (fs::path home = homeDir(); !home.empty()) {
    dir = home / ".local" / "share" / "furrow";
  } else {
    logError("data folder: neither XDG_DATA_HOME nor HOME is set and the user has no home folder; "
             "nothing will be saved this run");
    return {};
  }

  std::error_code error;
  fs::path absolute = fs::absolute(dir, error);
  if (!error) dir = absolute;
  fs::create_directories(dir, error);
  // A path that exists but is no folder must fail here too; an error from is_directory itself is
  // kept as the reason.
  if (!error && !fs::is_directory(dir, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    logError("data folder: cannot create {}: {}; nothing will be saved this run", dir.string(), error.message());
    return {};
  }
  return dir;
}

}  // namespace engine
