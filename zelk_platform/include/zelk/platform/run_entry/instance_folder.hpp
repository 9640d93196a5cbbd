// The folder of a numbered instance: "instances/{n}/var", made on the instance's first start with
// a copy of the game's settings files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::run_entry {

// "instances/{n}/var".
std::string instance_var_folder(std::uint32_t number);

// When the instance's var folder does not exist yet: makes it with its parents and copies into it
// every regular file of `var_folder` except the game log (logfile.txt in any case) and files
// ending in ".ini"; names that are not UTF-8 and copy errors are passed over. An existing folder
// is left alone. Gives the system's reason when the folder cannot be made.
std::optional<std::string> make_instance_folder(std::uint32_t number, const std::string& var_folder);

}  // namespace zelk::run_entry
