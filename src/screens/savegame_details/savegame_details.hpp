// The saved-game pages' details panel: the heading of the game in the slot under the cursor and a
// table of its four cars (flag, driver's name, car badge and four values), or the empty panel for
// no game.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::draw_savegame_details {

inline constexpr std::size_t first_car_at = 76;
inline constexpr std::size_t car_record_size = 652;
inline constexpr std::string_view saved_car_name = "a saved car";

// The heading's first word, the event's kind: an ordinary championship's, and an A8
// championship's (event mode 19).
inline constexpr std::uint32_t championship_heading_text = 473, a8_championship_heading_text = 474;
inline constexpr std::array<std::uint32_t, 2> heading_kind_texts{championship_heading_text, a8_championship_heading_text};

// A saved car as the panel shows it.
struct SavedCarView {
    std::string name;  // the driver's name, up to its NUL
    std::int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0;
    std::uint32_t nationality = 0, car_kind = 0;
    bool show_value3 = false, show_value4 = false;
};

// The heading's parts: the saved section's title, the saved stage's number (0: none) and whether
// the event is of mode 19.
struct SavedHeading {
    std::uint32_t title_id = 0;
    std::uint32_t stage_number = 0;
    bool event_mode_19 = false;
};

// Car `car` of the saved game's bytes; a record past the image is refused as "a saved car".
Result<SavedCarView> read_saved_car(std::span<const std::uint8_t> saved_game, std::uint32_t car);

Status draw_empty(DrawContext& context);
Status draw_filled(DrawContext& context, const SavedHeading& heading, std::uint32_t player_count,
                   const std::array<SavedCarView, 4>& cars);

// The heading's text: "{the event's kind} - {title} " and, for a stage, "{n}/6".
std::string heading_text(DrawContext& context, const SavedHeading& heading);

}  // namespace zelk::screens::draw_savegame_details
