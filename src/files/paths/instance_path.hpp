// Numbered instances: when the program runs as instance n, the game paths of the settings folder
// "var" and the save folder "savedata" move into "instances\n\".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::shell {

// Set once by the run entry; later calls do nothing.
void set_instance_number(std::uint32_t number);
std::optional<std::uint32_t> instance_number();

// The path moved into the instance's folder, or none (no instance, or another first part).
std::optional<std::string> instance_path(std::string_view game_path);
// The same for a given instance number (none: no instance).
std::optional<std::string> instance_path_for(std::optional<std::uint32_t> instance,
                                             std::string_view game_path);

}  // namespace zelk::shell
