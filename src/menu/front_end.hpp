// The front end: the menus got ready, the intro films, the main menu loop run to its end (the
// other loops nest inside it), then the players' names kept and the front end's fonts given back.
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view block_still_held = "a memory list holding a block";

// What the front end takes from the program above it: the fonts built and given back, the
// launch the command line asked for, and the function-list interpreter the screens draw their
// programs with (given a program key). Set once before the front end first runs.
struct FrontEndServices {
    Status (*build_fonts)(Owners&) = nullptr;
    Status (*release_fonts)(Owners&) = nullptr;
    // The main menu's launch step (the menus' context in): what the command line asked for.
    Status (*command_line_launch)(LoopContext&) = nullptr;
    Status (*run_fn_list)(Owners&, std::uint64_t key) = nullptr;
    // An event flow's race: `launch_single_rally` with a mode and the next-player flag.
    Status (*event_race)(Owners&, std::uint8_t mode, std::uint8_t next_player) = nullptr;
    Status (*draw_menu_items)(Owners&, std::uint16_t menu) = nullptr;
    // The demonstration race of the films' attract sequence.
    Status (*credits_race)(Owners&) = nullptr;
    // One frame of the service area screen and one fade frame of the rounds between stages.
    Status (*service_frame)(Owners&) = nullptr;
    Status (*fade_frame)(Owners&) = nullptr;
};
FrontEndServices& front_end_services();

Status run_front_end(Owners& owners);

}  // namespace zelk::menu
