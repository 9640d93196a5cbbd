// The demo folder's menu pictures: the screens' backdrops, the rallies' welcome pictures, the lobby's
// backdrop and the menus' sprite sheet, drawn when the folder is written. Plain shapes and bands of
// colour, the same bytes on every run.
//
// Where the screens print their texts a backdrop is one calm colour all across each row, so that a
// text reads on it and the played tests find a text by the backdrop beside it; the motifs stand in
// the top and bottom bands, where no screen prints.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/demo/car_pictures.hpp"

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

// A backdrop's size and its bands: the top band (a gradient with a chequered flag and chevrons)
// down to this row, then an accent stripe, the body, a second stripe and the bottom band.
inline constexpr std::uint16_t backdrop_width = 800, backdrop_height = 600;
inline constexpr std::uint32_t backdrop_body_top = 34, backdrop_body_bottom = 584;
// The body's colour (0xRRGGBB): a dark slate, lighter than the fonts' dark so that a text's edge
// row and its faint pixels are told from it.
inline constexpr std::uint32_t backdrop_body = 0x1C2640;

// The backdrop of the named picture (its file name): each picture's bands in colours of its own,
// chosen from the name, over the same body.
Bytes backdrop_picture(std::string_view name);

// A rally's stage map (rally 1 to 6), the backdrop of the stage choices and the course viewer: the
// backdrops' stripes, body and bottom band under a top band in the maps' own colour, across which
// the rally's route winds from its start flag to its finish flag.
inline constexpr std::uint32_t stage_map_colour = 0x309060;
// A stage map's box, in the screen's left half under the stage choices' items and over the stage
// card's figure line, and its route: from x 40 to 370, crossing the box's middle row (y 432)
// where one stage of the rally's six ends and the next starts (the places the built-in stage
// records put their stage's two markers).
inline constexpr std::uint32_t stage_map_x0 = 24, stage_map_x1 = 386, stage_map_y0 = 380, stage_map_y1 = 484;
inline constexpr std::uint32_t stage_map_route_x0 = 40, stage_map_route_x1 = 370, stage_map_middle_row = 432;
Bytes stage_map_picture(std::uint32_t rally);

// A championship rally's welcome picture, the welcome screen's backdrop: the backdrops' bands and
// body (calm where the screen prints its title and its item), round a view of the rally's
// country (its sky, far hills and near ground in colours of its own, its stage's road winding up
// into it), the rally's title large above the view and the lines under it, each centred.
struct WelcomeWords {
    std::string title;
    std::vector<std::string> lines;
};
Bytes welcome_picture(std::uint32_t rally, const WelcomeWords& words);

// The lobby's backdrop: the body above and below the player table's band (rows 100 to 327),
// which is darker, both calm under the lobby's light texts.
inline constexpr std::uint32_t lobby_table_top = 100, lobby_table_bottom = 328;
inline constexpr std::uint32_t lobby_body = 0x1C2640, lobby_table = 0x0E1424;
Bytes lobby_picture();

// The menus' sprite sheet (24-bit, its cells in magenta frames, numbered row by row): every cell up
// to the backdrop's sprite 160. Each sprite's first pixel (the top left of its cell) is its key,
// red its number, green 0x40 and blue 0xC0; the rest of a drawn sprite keeps that green and blue
// (the menus' sprites are told from the texts by them), but for the lit item's marker, a bar in
// the lit texts' gold (`lit_marker_ink`). The buttons' caps and middles are trays under their
// texts, the lit caps in a light colour; the sound page's slider track, bar, knob and speaker
// (24, 25, 135, 27) and a stage's two markers on its map (156, 157: a disc and a chequered
// square, 11 pixels each, in inks of their own like the lit marker's) drawn whole; the service
// area's set-up knob and applied mark (118, 119), damage gauge (134) and check-up score (137) in
// inks of their own (below); the drivers' flags and the cars' badges (below) in colours of their
// own; the standings' column heads (below) in an ink of their own; the other sprites their key
// pixel alone.
inline constexpr std::uint16_t menu_sprite_count = 161;
inline constexpr std::uint32_t sprite_green_blue = 0x40C0;
inline constexpr std::uint32_t lit_marker_ink = 0xF8D870;
inline constexpr std::uint32_t stage_start_ink = 0xFFE030, stage_rim_ink = 0x402000;
inline constexpr std::uint32_t stage_finish_light_ink = 0xFFFFFF, stage_finish_dark_ink = 0x181818;
inline constexpr std::uint32_t setup_knob_ink = lit_marker_ink, setup_mark_ink = 0xA0B8D0, damage_ink = 0xD04020,
                               check_up_ink = 0x40B060;
// The tables' emblems, each standing before a name or a time on rows 25 pixels apart: a driver's
// flag (glyph 28 + nationality, the 40 nationalities the players pick from), a framed field of
// stripes, a cross or a disc, no wider than the gap before the name that follows it; a car's badge
// (the screens' glyph for badge number n: 68 + n, numbers 24 and 25 trading places), a plate in the
// car model's two paints with a mark of one of four shapes. The numbers run past the 34 cars to 39:
// the championship standings' badge column is given the row's nation number; those six plates are
// silver.
inline constexpr std::uint32_t first_flag_glyph = 28, flag_count = 40, flag_width = 22, flag_height = 14;
inline constexpr std::uint32_t first_badge_glyph = 68, badge_count = 40, badge_width = 30, badge_height = 14;
inline constexpr std::uint32_t badged_car_count = 34;
// The championship standings' heads over their six rallies' points columns (54 pixels apart): the
// ordinary championship's (138 to 143) and the A8 championship's (144 to 149), which runs the same
// six rallies. Each is its rally's word (the folder's language gives it) in `column_head_ink`, as
// large as it fits a head's cell, its edges shaded into the backdrop's body.
inline constexpr std::uint32_t first_column_head = 138, column_heads = 6, column_head_sets = 2;
inline constexpr std::uint32_t column_head_width = 52, column_head_height = 14, column_head_margin = 2;
inline constexpr std::uint32_t column_head_ink = 0xE8ECF4;
using ColumnHeads = std::array<std::string, column_heads>;
// The sheet, given each car's two paints by its number and the rallies' words for the standings'
// heads.
Bytes menu_sprite_sheet(const std::array<CarPaint, badged_car_count>& car_paints, const ColumnHeads& heads);
// Every colour the sheet's flags and badges ink but their key pixels (each once, in no order):
// what a text beside one may find in its ring.
std::vector<std::uint32_t> menu_emblem_colours(const std::array<CarPaint, badged_car_count>& car_paints);

}  // namespace zelk::demo
