// The last start-up step, the main loop: it waits for the window, readies the screen, the sound
// and the jade block, runs the front end (or the installer pages) and asks for the quit. Then the
// shut-down steps, the closing path taken when the window is closed, and the short wait.
#pragma once

#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system {

inline constexpr std::uint32_t jade_unreadable = 0x80F0B0D1u;
inline constexpr std::uint32_t jade_too_long = 0x80F0B0D2u;

Status main_loop(Owners& owners);

// Reads files\d\gfx\jade.bun over the start of the glyph store's 5,120-byte jade font; bytes
// the file does not reach keep their values. A file of 5,120 bytes or more is refused.
Status load_jade_block(PictureOwner& picture);

// The shut-down steps, each announced as the start-up steps are.
void shut_down(Owners& owners);

// Saves, asks for the quit and ends the program with code 0 ("the game was closed").
[[noreturn]] void leave_on_close(Owners& owners);
// The same closing path ending with another reason and exit code.
[[noreturn]] void leave_with(Owners& owners, std::string_view why, int exit_code);

// Waits n milliseconds of the game clock, or until a key or the quit; gives the last reading.
std::uint32_t wait_a_while(Owners& owners, std::uint32_t milliseconds);

}  // namespace zelk::system
