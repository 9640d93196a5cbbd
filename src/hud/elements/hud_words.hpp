// The words of the HUD state record that the HUD pieces and the overlay pass read, by their
// place in the record (the record is the 912 bytes of HUD values the panel step fills).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::hud::words {

inline constexpr std::size_t record_start = 14688;
constexpr std::size_t at(std::size_t place) {
    return place - record_start;
}

// A player's words (player 1's where a shared screen shows two).
struct PlayerWords {
    std::size_t place_shown, place, revs, readout, gear, main_time, left_time, right_time, map_offset, heading;
};
inline constexpr PlayerWords player0{at(14688), at(14692), at(14712), at(14716), at(14720),
                                     at(14724), at(14728), at(14732), at(14736), at(14744)};
inline constexpr PlayerWords player1{at(14748), at(14752), at(14756), at(14760), at(14764),
                                     at(14768), at(14772), at(14776), at(14780), at(14788)};
inline constexpr std::size_t left_box_shown = at(14696), left_box_label = at(14700);
inline constexpr std::size_t right_box_shown = at(14704), right_box_label = at(14708);

// Icon records: enabled, countdown digit, size, alpha, y offset.
inline constexpr std::size_t icon_records = at(14792), icon_record_size = 20;
inline constexpr std::size_t icon_enabled = 0, icon_size = 8, icon_alpha = 12, icon_y_offset = 16;
inline constexpr std::size_t view_values = at(14832), view_values_size = 60;  // four of 15 words

inline constexpr std::size_t own_distance = at(15080);      // f32, and player 1's at +4
inline constexpr std::size_t marker_car_count = at(15092);  // 0: markers by view
inline constexpr std::size_t unmarked_car = at(15096);
inline constexpr std::size_t car_distances = at(15100);     // 8 f32
// Sign records: four sign ids and an x.
inline constexpr std::size_t sign_records = at(15132), sign_record_size = 20;
inline constexpr std::size_t gauge_variants = at(15172);    // two words
inline constexpr std::size_t view_layout = at(15180);
inline constexpr std::size_t overlay_flags = at(15184);     // four words
inline constexpr std::size_t batch_kind = at(15200);
inline constexpr std::size_t stage_bar_shown = at(15204);   // the current view's flags & bit 6
inline constexpr std::size_t view_cars = at(15212);         // four words
inline constexpr std::size_t map_picture_present = at(15228);
inline constexpr std::size_t overview_built = at(15232);   // 0 until the stage's first build
inline constexpr std::size_t map_picture_origin = at(15236);  // 2 f32
inline constexpr std::size_t map_picture_scale = at(15244);
inline constexpr std::size_t map_player_points = at(15248);   // 3 x 2 f32
// Map rows: car bits, then eight (x, y) map points; rows 1..3 have their bits together.
inline constexpr std::size_t map_row0_bits = at(15280), map_row0_points = at(15284);
inline constexpr std::size_t map_rows_bits = at(15348);
inline constexpr std::size_t map_rows_points = at(15360), map_points_size = 64;
inline constexpr std::size_t marker_views = at(15552);
inline constexpr std::size_t view2_signs = at(15556), view3_signs = at(15576);
inline constexpr std::size_t arrangement = at(15596);  // byte, 255 none

constexpr std::size_t map_bits(std::size_t row) {
    return row == 0 ? map_row0_bits : map_rows_bits + 4 * (row - 1);
}
constexpr std::size_t map_points(std::size_t row) {
    return row == 0 ? map_row0_points : map_rows_points + map_points_size * (row - 1);
}

// Overlay flag bits of a view.
inline constexpr std::uint32_t flag_gauge = 1u << 0, flag_time_block = 1u << 1, flag_map = 1u << 4,
                               flag_gear = 1u << 5, flag_stage_bar = 1u << 6, flag_signs = 1u << 7;

}  // namespace zelk::hud::words
