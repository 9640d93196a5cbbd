// The run entry: everything between the command line and the first start-up step.
#pragma once

#include <cstdint>
#include <string>


namespace zelk {

// Makes the process ready to run the game in its folder and runs the start-up steps; never
// returns. Ends with code 0 when the start-up steps return, 1 or 3 on the failures it meets.
[[noreturn]] void run_platform(std::string log_name, std::uint32_t frame_count);

// What the menus take from above them, set once before the front end starts: the frame hook over
// the developer window's requests, the closing path a screen takes when the window closes, and
// the save-code page.
void install_menu_hooks();

}  // namespace zelk
