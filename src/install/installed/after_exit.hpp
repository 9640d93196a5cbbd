// What the program does after its main loop when the installer ran: the menu entries are added
// after an install and removed after an uninstall, and the installed game can be started in its
// new folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "install/installed/start_installed_copy.hpp"
#include "install/pages/vars.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// Starts the installed program at its absolute path as a child; whether it started. The
// game's own is the window layer's `shell::start_installed_copy`, which logs the start.
using Starter = std::function<bool(std::string_view program)>;

// Copies the running program into the current folder as "zelk" unless it already runs from there.
void copy_program_here();

struct AfterExit {
    bool report_made = false;
    Starter start = shell::start_installed_copy;
    std::function<void(unsigned ms)> wait = nullptr;  // one second before the start; none: sleep
};

// Gives true when the installed game was started (the caller ends the program with code 0 and
// "the installed game was started.").
Result<bool> run_after_exit(InstallVars& vars, const AfterExit& options = {});

}  // namespace zelk::install
