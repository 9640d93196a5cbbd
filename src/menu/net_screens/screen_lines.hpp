// The lines a network screen writes to the program log as it runs: that it now takes keys, and
// each key it took, so that what a player typed can be followed screen by screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::menu::net_screens {

// "<screen>: takes keys", and ", <detail>" after it when one is given.
void note_takes_keys(std::string_view screen, std::string_view detail = {});
// "<screen>: key <code> taken" for a key other than 0.
void note_key_taken(std::string_view screen, std::uint8_t key);

}  // namespace zelk::menu::net_screens
