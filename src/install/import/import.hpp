// The game-data import: a picked folder is searched in place for the game data; a picked zip is
// first unpacked into the unpack folder and the unpacked tree is searched. Runs on the picker's
// worker thread; the picker reads the progress.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/files/import_progress.hpp"

namespace zelk::files {

struct ImportResult {
    std::string folder;          // the game folder found (host path bytes)
    bool not_installed = false;  // neither var/tov.zog nor var/install.cfg in it
};

inline constexpr std::string_view data_marker = "files/d/gfx/jade.bun";
inline constexpr int search_depth = 3;

Result<ImportResult> import_game_data(std::string_view picked, ImportProgress& progress);
// The same for the run entry's import window: the game folder's path only.
Result<std::string> import_game_folder(const std::string& picked, ImportProgress& progress);

// Whether the relative path ("/"-separated) exists below the folder, each part matched without
// regard to case.
bool find_data_file(std::string_view folder, std::string_view relative);

// Where a zip is unpacked: "oskevar-source" in the user data folder; without one, a private
// folder (mode 0700) made afresh under TMPDIR or /tmp. Gives the folder or the system's error.
Result<std::string> make_unpack_folder();

// Unpacks the zip into the folder (entries that would leave it, links and shared objects are
// skipped). Errors are the bare messages; the import puts the picked path in front.
Status unpack_zip(std::string_view zip_path, const std::string& folder, ImportProgress& progress);

}  // namespace zelk::files
