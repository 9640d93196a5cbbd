// The report of a packed data file that will not unpack: the details go to the program log and
// the player gets one short, fixed notice through the Recoverable error.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::files {

inline constexpr std::string_view damaged_file_notice = "A packed data file of the game is damaged (see zelk.log).";

// Logs "files: {name} is damaged: {why}" and gives the Recoverable error with the fixed notice.
Error report_damaged_file(std::string_view name, std::string_view why);

}  // namespace zelk::files
