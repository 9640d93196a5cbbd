// Whether a game path names an existing regular file.
#pragma once

#include <string_view>

namespace zelk::files {

// After the instance mapping and the host path: true only for a regular file (not a folder).
bool is_regular_file(std::string_view game_path);

}  // namespace zelk::files
