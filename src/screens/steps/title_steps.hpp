// The title and number-text steps of the function lists: the current player's gearing as the
// title (opcode 10), the current page's title (opcode 12), the slide show's title (opcode 13), the
// "player n" line (opcode 14) and the best scores page's title as the caption (opcode 26).
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view current_player_past_four = "a current player past the four";
inline constexpr std::string_view title_page_past_four = "a page past the four";
inline constexpr std::string_view scores_title_past_twelve = "a best scores page past its title";

Status set_gearing_title_step(Owners& owners);
Status set_page_title_step(Owners& owners);
Status set_slideshow_title_step(Owners& owners);
Status set_best_scores_caption_step(Owners& owners);
Status set_player_number_text_step(Owners& owners);

}  // namespace zelk::screens
