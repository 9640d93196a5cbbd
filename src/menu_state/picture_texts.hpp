// The menus' texts by key (1..192) and the lists-store tables that name the menu pictures by
// those keys: the welcome pictures of the sections (one table outside event mode 2, one in it),
// the cars' slideshow templates, the service area's car pictures and the four car pages'
// pictures; and the map overlay sources, which name each stage's map picture by its key. Each text is a game path held in a record of exactly its length and its NUL, so a
// picture's ".png" that falls back to ".pcx" is written into its text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "menu_state/backdrops.hpp"
#include "menu_state/lists_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t menu_text_count = 192;
using MenuTextFields = std::vector<BackdropRecord>;
MenuTextFields built_in_menu_texts();

// The picture tables' list ids: the welcome pictures and those of event mode 2, the slideshow
// templates (one a carousel car), the service pictures (one a car number) and the car pages'.
namespace picture_list {
inline constexpr std::uint32_t welcome = 30, welcome_mode_2 = 29, slideshow = 11, service = 26;
inline constexpr std::array<std::uint32_t, 4> car_pages{2, 4, 5, 3};
// The lists that follow the car pages' tables in the store, up to and with this one.
inline constexpr std::uint32_t car_pages_end = 12;
}  // namespace picture_list

// The keys of the event flows' two pictures (the intro's, the wait screen's), named below the
// captions store's common picture folder.
inline constexpr std::array<std::uint32_t, 2> flow_picture_key{171, 172};

// The keys of the six rallies' map pictures (rally 1 first), named below the screens' maps folder.
inline constexpr std::uint32_t first_map_key = 173, map_keys = 6;

// The map overlay sources: a chain of 41 sources of text keys that a stage record's `event_slot`
// reads on through. Each of the 36 stages of the six rallies (slot 6 × rally + stage − 1) has the
// map picture of its rally; the five sources past them name no text (key 0).
inline constexpr std::size_t map_overlay_source_count = 41;
using MapOverlaySources = std::array<std::vector<std::uint32_t>, map_overlay_source_count>;
MapOverlaySources built_in_map_overlays();

// Writes the picture tables' keys into their lists.
void fill_picture_keys(ListsStore& lists);

namespace menus_store {

inline constexpr std::string_view text_key_off = "a text's key off the menus' texts";
// The text field of key 1..192.
Result<BackdropRecord*> menu_text(MenuTextFields& texts, std::uint32_t key);

}  // namespace menus_store
}  // namespace zelk::menu
