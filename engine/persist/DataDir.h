#pragma once
// Where the game keeps what it saves between runs.

#include <filesystem>

namespace engine {

/// The data folder, created if missing: `overrideDir` when not empty (the --data-dir option), else
/// $XDG_DATA_HOME/furrow, else ~/.local/share/furrow. Returns an empty path, after logging why, when
/// no folder can be found or created; the settings store then keeps its values in memory only.
std::filesystem::path resolveDataDir(const std::filesystem::path& overrideDir = {});

}  // namespace engine
