#pragma once
// A whole headless session of the game for app tests, its saves kept in `data`.

#include "app/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace apptest {

inline std::unique_ptr<furrow::Session> headlessSession(const std::filesystem::path& data) {
  furrow::Session::Config config;
  config.headless = true;
  config.dataDir = data.string();
  std::string error;
  auto session = furrow::Session::create(config, error);
  EXPECT_TRUE(session) << error;
  return session;
}

}  // namespace apptest
