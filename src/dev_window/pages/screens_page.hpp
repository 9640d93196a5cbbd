// The Screens page: buttons that ask the menus, at their next frame, for a section's best times or
// the car figures screen.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace zelk::dev_window {

// Whether a section's word names one of the six best-times tables.
bool section_has_table(std::uint32_t word);

// Draws the page over the six section words; a press stores its request (n for section n, 100 the
// car figures screen) in `screen_request`, in place of any not yet taken.
void draw_screens_page(const std::array<std::uint32_t, 6>& section_words, std::atomic<std::uint32_t>& screen_request);

}  // namespace zelk::dev_window
