// Whether the installed folder holds the same version of the game: its program file is scanned
// for the version mark that every build carries.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "install/pages/vars.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install::installed_folder {

inline constexpr std::size_t version_prefix_size = 13;
inline constexpr std::size_t version_chunk = 65280;

// The mark's 13-byte prefix and the version text that follows the mark's NUL.
std::string_view version_prefix();
std::string_view version_text();

// Sets the same-version flag when the installed folder's ".\zelk" carries this version.
Status check_version(InstallVars& vars);

// Scans one chunk (with the room after it) for the prefix: true at a match of the version,
// false when none; "a version scan past its buffer" after 91 equal bytes without a ".".
// `give_up` is set when a mark has no NUL within 127 bytes of its start.
Result<bool> scan_chunk(std::span<const std::uint8_t> room, std::size_t chunk, std::string_view prefix,
                        std::string_view version, bool& give_up);

}  // namespace zelk::install::installed_folder
