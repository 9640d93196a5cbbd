// Files the game writes whole or not at all: written to a temporary file beside the target, then
// renamed over it, so a short write or a kill leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::files {

// The target's game path with ".tmp" after it.
std::string temporary_of(std::string_view game_path);

// Renames the temporary file over the target, both game paths; the host's error on failure.
Status put_in_place(std::string_view temporary, std::string_view target);

// Removes a temporary file that will not be used (nothing when it is not there).
void drop_temporary(std::string_view temporary);

// Sets a damaged file aside before anything is written in its place: renames it to its name with
// ".bad" after it (an older one of that name goes), in this run's instance folder. Gives the host
// path it was kept under, or the host's error.
Result<std::string> set_aside(std::string_view game_path);

}  // namespace zelk::files
