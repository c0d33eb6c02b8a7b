// The examples of docs/automation.md, played: the command table's examples read top to bottom as
// one script in a window, every script block headless, and the output block is exactly what its
// commands print. An example that names a field the game does not have fails here.

#include "app/RunFurrow.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/persist/TempDir.h"
#include "support/RealWindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string docs() {
  std::ifstream in(engine::AssetLibrary::defaultDir().parent_path() / "docs" / "automation.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last cell of each row of the command table, without its backticks.
std::string tableExamples(const std::string& md) {
  const auto start = md.find("| command | what it does | example |");
  std::istringstream in(md.substr(start));
  std::string row, script;
  std::getline(in, row);
  std::getline(in, row);
  while (std::getline(in, row) && row.starts_with("|")) {
    std::string cell = row.substr(0, row.find_last_of('|'));
    cell = cell.substr(cell.find_last_of('|') + 1);
    const auto first = cell.find('`'), last = cell.rfind('`');
    script += cell.substr(first + 1, last - first - 1) + "\n";
  }
  return script;
}

std::vector<std::string> fencedBlocks(const std::string& md) {
  std::vector<std::string> blocks;
  for (std::size_t at = md.find("```\n"); at != std::string::npos; at = md.find("```\n", at)) {
    const std::size_t end = md.find("```", at + 4);
    blocks.push_back(md.substr(at + 4, end - at - 4));
    at = end + 4;
  }
  return blocks;
}

class DocsExamples : public engine::test::RealWindowTest {
 protected:
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  std::vector<std::string> args(const fs::path& script, bool headless) const {
    std::vector<std::string> a = {"--script", script.string(), "--data-dir", (dir_ / "data").string()};
    if (headless) a.insert(a.begin(), "--headless");
    return a;
  }
  test::TempDir dir_;
};

TEST_F(DocsExamples, TheCommandTablePlaysAsOneScript) {
  if (!displayReady()) GTEST_SKIP() << displayProblem();
  const std::string script = tableExamples(docs());
  ASSERT_NE(script.find("screenshot"), std::string::npos) << script;
  // The screenshot example names a file relative to where the game runs.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  const apptest::Outcome o = apptest::runFurrow(args(write("table.txt", script), false));
  fs::current_path(before);
  EXPECT_EQ(o.exitCode, 0) << script << o.out;
  EXPECT_TRUE(fs::exists(dir_ / "level1.png"));
}

TEST_F(DocsExamples, ScriptBlocksPlayAndTheOutputBlockIsWhatTheyPrint) {
  int scripts = 0, outputs = 0;
  for (const std::string& block : fencedBlocks(docs())) {
    SCOPED_TRACE(block);
    fs::remove_all(dir_ / "data");
    if (!block.starts_with("{")) {
      ++scripts;
      const apptest::Outcome o = apptest::runFurrow(args(write("block.txt", block), true));
      EXPECT_EQ(o.exitCode, 0) << o.out;
      continue;
    }
    ++outputs;
    std::string commands;
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json step = nlohmann::json::parse(line);
      if (step.contains("command")) commands += step["command"].get<std::string>() + "\n";
    }
    const apptest::Outcome o = apptest::runFurrow(args(write("output.txt", commands), true));
    EXPECT_EQ(o.out, block);
  }
  EXPECT_GE(scripts, 1);
  EXPECT_EQ(outputs, 1);
}

}  // namespace
