// What the program does after its main loop when the installer ran: the menu entries are added
// after an install and removed after an uninstall, and the installed game can be started in its
// new folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "install/vars.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// Starts a program with an argument vector (never through a shell); whether it started.
using Starter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
bool spawn_program(const std::string& program, const std::vector<std::string>& arguments);

// Copies the running program into the current folder as "zelk" unless it already runs from there.
void copy_program_here();

struct AfterExit {
    bool report_made = false;
    Starter start = spawn_program;
    std::function<void(unsigned ms)> wait = nullptr;  // one second before the start; none: sleep
};

// Gives true when the installed game was started (the caller ends the program with code 0 and
// "the installed game was started.").
Result<bool> run_after_exit(InstallVars& vars, const AfterExit& options = {});

}  // namespace zelk::install
