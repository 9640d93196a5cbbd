// What the loop callbacks reach in the stores around them: the menu view's reset, the carousel,
// the player's units word, the stage view's word and pages, the results' captions, the shown
// car's no-car word, the players' keys and gearing and the network guard byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view more_than_256_pages = "more than 256 stage pages";
inline constexpr std::string_view page_past_table = "a record index past its table's end";

// The menu view's reset from the view words the caller has just written.
void reset_menu_view(LoopContext& context);
// The carousel set up for its mode (the scene's carousel kind) with the player byte as its list
// argument (255: none); its refusal is the answer.
Status set_up_menu_carousel(LoopContext& context, std::uint8_t mode, std::uint8_t player);
// The carousel's current entry (0-based).
void set_carousel_index(LoopContext& context, std::uint32_t index);
// Player 1's units word (metric or not) into the texts' first global word.
void copy_units_word(LoopContext& context);
void keep_stage_view_word(LoopContext& context, std::uint32_t value);

// The stage view's next page: from the current section's record (page d of the championship
// table's 66, page p being record p), pages d + 1 + i and d + 2 + i for i = 0, 2, 4 ... until
// one whose first word is not 0; a probe past page 66 makes any later find
// "a record index past its table's end". The pages skipped go into the event store; the current menu's first
// item takes the framed look (pages skipped) or the plain one (none); the champ byte := 2.
Status find_stage_view_pages(LoopContext& context);
// The first item of the loop's own menu shows text 313, or 312 while the state store's
// menu-blocked byte is 1 (313 XOR the byte).
Status set_result_caption(LoopContext& context, std::uint8_t loop);
void clear_no_car_word(LoopContext& context);

// Player p's twelve keyboard key codes into the key-editing record.
void copy_player_keys(LoopContext& context, std::uint32_t player);
// Player p's gearing choice (0..2).
std::uint32_t player_gearing(LoopContext& context, std::uint32_t player);
// The network record's byte that also keeps invitations off a screen.
std::uint8_t network_guard_byte(Owners& owners);

}  // namespace zelk::menu
