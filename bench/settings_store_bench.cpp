// What one frame of settings writes costs: N writes of mixed kinds, then endFrame(), for the SQLite
// store against the memory store; and flush(), which also syncs to the disk, for comparison.
// Run with --benchmark_repetitions to get medians; the defaults below ask for 5.

#include "engine/core/Log.h"
#include "engine/persist/MemorySettings.h"
#include "engine/persist/SqliteSettings.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The store's file lives under the system's temporary folder, which must be a real disk for the
// numbers to mean anything.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "furrow-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::string> makeKeys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("Catagory" + std::to_string(i % 7) + "ElementLock" + std::to_string(i));
  return keys;
}

// Every value changes every frame, so no write is skipped as a no-op.
void writeFrame(engine::Settings& s, const std::vector<std::string>& keys, int frame) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    switch (i % 3) {
      case 0: s.setInt(keys[i], frame); break;
      case 1: s.setFloat(keys[i], static_cast<float>(frame) * 0.25f); break;
      default: s.setString(keys[i], "{\"_list\":[" + std::to_string(frame) + "]}"); break;
    }
  }
}

template <class Store>
std::unique_ptr<engine::Settings> makeStore(const ScratchDir& dir) {
  if constexpr (std::is_same_v<Store, engine::SqliteSettings>) {
    return std::make_unique<engine::SqliteSettings>(dir.path());
  } else {
    (void)dir;
    return std::make_unique<Store>();
  }
}

template <class Store>
void frameOfWrites(benchmark::State& state) {
  engine::Log::setThreshold(engine::LogLevel::Warning);
  ScratchDir dir;
  auto store = makeStore<Store>(dir);
  const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    writeFrame(*store, keys, ++frame);
    store->endFrame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void flushOfWrites(benchmark::State& state) {
  engine::Log::setThreshold(engine::LogLevel::Warning);
  ScratchDir dir;
  engine::SqliteSettings store(dir.path());
  const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    writeFrame(store, keys, ++frame);
    store.flush();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void frameArgs(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(frameOfWrites<engine::MemorySettings>)->Name("Frame/Memory")->Apply(frameArgs);
BENCHMARK(frameOfWrites<engine::SqliteSettings>)->Name("Frame/Sqlite")->Apply(frameArgs);
BENCHMARK(flushOfWrites)->Name("Flush/Sqlite")->Arg(10)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
