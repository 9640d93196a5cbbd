// The process's arguments after the program path, kept once by the entry for every part of the
// program that reads them (the run switches, the start-up's command-line step, the launch request).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zelk::system {

// Keeps the arguments; later calls do nothing.
void keep_process_arguments(std::vector<std::string> arguments);
// The kept arguments; empty until they are kept.
std::span<const std::string> process_arguments();

}  // namespace zelk::system
