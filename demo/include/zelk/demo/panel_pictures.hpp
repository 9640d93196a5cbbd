// The replay viewer panel's picture sheet of the demo folder, drawn when the folder is written:
// each picture entry's sign (a command's usual sign: play, step, jump, marks, cut, paste, undo,
// cameras, views, speeds, save, open, picture, render) in white on a dark plate, so that the
// panel's colours (white, grey for an item that cannot be used, red or yellow for the lit one)
// tint the sign and the plate and the items read over any race frame; and the time bar's pieces.
// The looks are the project's own choice; magenta, the textures' key, everywhere else.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

enum class PanelSign : std::uint8_t {
    none,            // an entry no picture is cut from
    to_start,        // a bar and two triangles to it; mirrored: to the end
    to_mark,         // a triangle to a mark's bracket; mirrored: to the second mark
    set_mark,        // a bracket with an arrow down onto it; mirrored: the second mark
    jump_ten,        // two triangles (rewind); mirrored: fast forward
    jump_one,        // an arrow; mirrored: on 1 second
    frame_back,      // a triangle back to a bar
    play,            // a triangle
    frame_on,        // a bar and a triangle on from it
    camera,          // a camera (the camera buttons), room for its badge at the upper right
    save,            // an arrow down into a tray, narrow
    hud_hidden,      // a dial struck through
    view_one,        // a screen with player 1's view
    view_two,        // a screen with player 2's view
    view_rows,       // a screen split into an upper and a lower view
    view_columns,    // a screen split into a left and a right view
    speed_normal,    // "1x"
    speed_half,      // "1/2"
    speed_quarter,   // "1/4"
    cut,             // scissors
    paste,           // a clipboard
    undo,            // an arrow bent back
    open,            // a folder
    save_elsewhere,  // a disk
    picture,         // a framed landscape
    render,          // the render button: a film camera in a frame
    bar_marker,      // the time bar's position: a needle down across the track
    bar_track,       // the bar's track: a dark groove in a light rim
    bar_block,       // the bar's marked part and its marks: a band inside the track
    bar_line,        // the line across the rows under the bar
};

// The sign drawn in each of the viewer screen record's 35 picture entries, by entry number: the
// items' fixed pictures (items 0 to 7 entries 0 to 7, items 8 to 12 the mirrored reads of entries
// 4 to 0, item 13 and 26 entry 13, items 17 to 20 entries 24 to 27, item 21 entry 15, items 22
// and 23 entries 28 and 29, items 25 and 27 entry 31), the nine option pictures the switch items
// choose among (entries 30, 15, 17 to 23: car HUD hidden and shown, the layouts' views, the
// replay speeds), the render button (14) and the time bar's pieces (16 and 32 to 34).
inline constexpr std::size_t panel_entry_count = 35;
inline constexpr std::array<PanelSign, panel_entry_count> panel_entry_signs{
    PanelSign::to_start,   PanelSign::to_mark,      PanelSign::set_mark,     PanelSign::jump_ten,
    PanelSign::jump_one,   PanelSign::frame_back,   PanelSign::play,         PanelSign::frame_on,
    PanelSign::none,       PanelSign::none,         PanelSign::none,         PanelSign::none,
    PanelSign::none,       PanelSign::camera,       PanelSign::render,       PanelSign::save,
    PanelSign::bar_track,  PanelSign::view_one,     PanelSign::view_two,     PanelSign::view_rows,
    PanelSign::view_columns, PanelSign::speed_normal, PanelSign::speed_half, PanelSign::speed_quarter,
    PanelSign::cut,        PanelSign::paste,        PanelSign::undo,         PanelSign::open,
    PanelSign::save_elsewhere, PanelSign::picture,  PanelSign::hud_hidden,   PanelSign::camera,
    PanelSign::bar_marker, PanelSign::bar_block,    PanelSign::bar_line,
};

// Colours (0xRRGGBB): the signs' ink and the plates under them (the time bar's track too), and
// the time bar's band, a light grey that the bar's green tints a quiet green.
inline constexpr std::uint32_t panel_sign_ink = 0xFFFFFF, panel_plate = 0x161A22, panel_plate_rim = 0x5A6478,
                               panel_view_fill = 0x5E6A80, panel_bar_lit = 0xB4B4B4;

// A picture entry's place on the sheet: x, y, width, height (a negative width reads the place
// mirrored: the entry's sign is drawn where the place lies, unmirrored).
using PanelPlace = std::array<std::int32_t, 4>;

// The 256 x 256 8-bit sheet with each entry's sign in its place.
Bytes panel_sheet(const std::array<PanelPlace, panel_entry_count>& places);

}  // namespace zelk::demo
