// The title and number-text steps of the function lists: the current player's gearing as the
// title (opcode 10), the slide show's title (opcode 13) and the "player n" line (opcode 14).
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view current_player_past_four = "a current player past the four";

Status set_gearing_title_step(Owners& owners);
Status set_slideshow_title_step(Owners& owners);
Status set_player_number_text_step(Owners& owners);

}  // namespace zelk::screens
