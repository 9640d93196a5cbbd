// The developer window's pages that read the owners beyond the session: Players (the players
// store), Screens (the menus' section tables) and Developers (the car names and the course files).
#pragma once

#include <cstddef>

namespace zelk {
struct Owners;
}

namespace zelk::dev_window {

inline constexpr std::size_t players_page_number = 10, screens_page_number = 11, developers_page_number = 12;

// Draws page `page` of those three; any other page number draws nothing.
void draw_owned_page(std::size_t page, Owners& owners);

}  // namespace zelk::dev_window
