// Where the data folder is, in each environment the game can start in, and that it exists after.

#include "engine/persist/DataDir.h"

#include "engine/core/Log.h"
#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    // An empty old_ means the variable was not set before, which differs from set to "", so it is
    // unset again.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the wrong moment.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsTheOverrideThenXdgThenHome) {
  test::TempDir root;
  const fs::path home = root / "home";
  const fs::path xdg = root / "xdg";
  const fs::path chosen = root / "chosen" / "deeper";
  const fs::path homeData = home / ".local" / "share" / "furrow";
  const struct {
    const char* what;
    fs::path overrideDir;
    std::optional<std::string> xdgDataHome;
    fs::path expected;
  } cases[] = {
      {"the override wins", chosen, xdg.string(), chosen},
      {"XDG_DATA_HOME", {}, xdg.string(), xdg / "furrow"},
      {"XDG_DATA_HOME unset", {}, std::nullopt, homeData},
      {"XDG_DATA_HOME empty", {}, "", homeData},
      {"XDG_DATA_HOME relative, which the XDG rules ignore", {}, "relative/data", homeData},
  };
  // Points HOME into the temporary folder, so the fallback cases never create anything in the real
  // home.
  EnvVar homeVar("HOME", home.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnvVar xdgVar("XDG_DATA_HOME", c.xdgDataHome);
    fs::path got = engine::resolveDataDir(c.overrideDir);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    // Three cases expect the same folder. Removing it makes each of them prove that the call
    // creates it.
    fs::remove_all(c.expected);
  }
}

TEST(DataDir, AFolderThatCannotBeCreatedGivesAnEmptyPathAndALogLine) {
  test::TempDir root;
  // A regular file where a parent folder is needed stops even root from creating the path.
  std::ofstream(root / "file") << "x";
  const fs::path blocked = root / "file" / "furrow";
  engine::LogCapture log;
  EXPECT_EQ(engine::resolveDataDir(blocked), fs::path());
  EXPECT_TRUE(log.contains(blocked.string(), engine::LogLevel::Error));

  EnvVar xdgVar("XDG_DATA_HOME", (root / "file").string());
  // An absolute XDG_DATA_HOME that cannot be used ends in an empty path; HOME is not tried
  // instead.
  EXPECT_EQ(engine::resolveDataDir(), fs::path());
}

}  // namespace
