// Starting the game the installer copied into its own folder, as a new process, so that the
// running copy can end and the player plays from the installed folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "install/pages/vars.hpp"

namespace zelk::shell {

// The absolute host path of the program the installer copied into the installed folder
// (the normalised destination and "zelk"), or none when that folder cannot be resolved.
std::optional<std::string> installed_program_path(install::InstallVars& vars);

// Starts the program at the path as a child with no arguments (an argument vector, never a
// shell), working in the program's folder and sharing the running program's standard streams;
// the child is not waited for. Only an absolute path to a regular file is started. Logs
// "\tinstall: run {path}: started" or "...: failed" and gives whether the child started.
bool start_installed_copy(std::string_view program);

}  // namespace zelk::shell
