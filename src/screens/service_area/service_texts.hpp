// The service area screen's texts over its boxes: the title, the service clock, the captions,
// condition bars and icons of the fixed layout, the sixteen service times, the six sliders and
// the inspection status bar. The percentage bar is shared with the other screens that show one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu/service/scrutiny.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "screens/service_area/service_boxes.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::uint32_t zero_width_bar = 0x80701010;
inline constexpr std::string_view title_too_long = "the title is longer than the text buffer";
inline constexpr std::string_view no_current_player_read = "no current player object: the original reads through null";

// A bar: its place, width, the glyphs of its filled and empty parts and its value 0..100.
struct PercentBar {
    std::int32_t x = 0, y = 0, width = 0;
    std::uint32_t filled = 0, empty = 0;
    std::int32_t value = 0;
    // The second glyph is a marker standing at the split, drawn even on a full bar.
    bool marker = false;
};

// Value 0 draws nothing; the filled glyph at (x, y) clipped at x + value × width / 100, the empty
// glyph from there (none once the split reaches the bar's end, unless it is a marker). A zero
// width is Fatal 0x80701010.
Status draw_percent_bar(DrawContext& context, const PercentBar& bar);

}  // namespace zelk::screens

namespace zelk::screens::service_area {

// What the texts read of the stores, and the two words they leave: the service penalty word and
// the inspection score.
struct TextState {
    std::uint32_t current_player = 0;
    std::uint32_t service_time = 0, spent_time = 0;
    BoxState boxes;
    PlayerRecord player;
    std::array<std::uint32_t, 16> service_times{};
    // The chosen and applied ride height and suspension stiffness, and the chosen tyres.
    std::uint32_t ride_chosen = 0, ride_applied = 0, stiffness_chosen = 0, stiffness_applied = 0;
    std::uint32_t tyres_chosen = 0;
    menu::service::InspectionWords limits{}, penalties{};
    std::uint32_t service_penalty = 0;
    std::uint32_t inspection_score = 0;
};

// The inspection's penalties: the items 2..5 and 7..15 at or above their limits and not chosen.
std::uint32_t inspection_penalty(const TextState& state);

// Over a copy of the current player's record; the first refusal ends it (what was drawn stays).
Status draw_texts(DrawContext& context, TextState& state);
// The inspection status bar alone (its score left in the state).
Status draw_inspection_status(DrawContext& context, TextState& state);

// Read from the stores now (the player record of a current player past 3 stays empty).
TextState text_state(Owners& owners);
// The service penalty word and the inspection score back into their stores.
void keep_text_results(Owners& owners, const TextState& state);

}  // namespace zelk::screens::service_area

namespace zelk::screens {

// The texts over the gfx owner's surface with the language's texts.
Status draw_service_area(Owners& owners);

}  // namespace zelk::screens
