// The installer's made texts, the texts the string table asks the installer's variables for:
// kind 3 the drive rows, kind 4 the listed languages' names, kind 5 the fixed texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "install/pages/vars.hpp"

namespace zelk::install::store {

inline constexpr std::uint32_t drive_rows = 26, fixed_texts = 12;

// Kind 3, index 0 to 25: the drive row's letter byte, ":" and its text (every row is empty here:
// letter byte 0, no text); kind 4: the name of the language with that index (empty past the
// list); kind 5, index 0 to 11: a fixed text (Windows-1252 bytes); anything else: none.
std::optional<std::string> made_text(InstallVars& vars, std::uint32_t kind, std::uint32_t index);

}  // namespace zelk::install::store
