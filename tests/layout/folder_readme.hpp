// What a top folder's README.md must be to be read in a minute: at most readme_byte_limit bytes,
// and, where the folder has subfolders, a table with a row for each ("| `name/` | ... |", the
// subfolder's name in backticks as the row's first cell).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk::layout {

inline constexpr std::size_t readme_byte_limit = 4000;

// What keeps the folder's README from that, one line each, the folder named as given; nothing
// when it holds. A folder without a README is a fault. The subfolders the table must name are
// those of `listed` (a library's README names the concerns under its src/), by default the
// folder's own.
std::vector<std::string> readme_faults(const std::filesystem::path& folder, const std::string& name,
                                       const std::filesystem::path& listed = {});

}  // namespace zelk::layout
