// The name of the file being read or written last, kept for the fault report. The file layer
// and the game log writer set it; the fault report reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::fatal::last_file {

// Keeps a copy of the name (Windows-1252 bytes), or clears it with none.
void remember(std::optional<std::string_view> name);
std::optional<std::string> name();

}  // namespace zelk::fatal::last_file
