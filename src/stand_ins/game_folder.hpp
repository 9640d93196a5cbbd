// STAND-IN until the game-folder pieces land: the data-file lookup, a folder-only game-data
// import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/files/import_progress.hpp"

namespace zelk::files {
// True when the file is under the folder, each part of the relative path matched in any case.
bool find_data_file(const std::string& folder, std::string_view relative);
// A folder that holds the game's data is taken as it is; anything else is refused.
Result<std::string> import_game_data(const std::string& path, ImportProgress& progress);
}  // namespace zelk::files
