// The service area screen's boxes: the background, the twelve repair rows, the two choice panels,
// the four lower rows and the buttons, each a flat untextured quad. The current item is framed in
// yellow while the blink is on, the applied cells of the choice rows in orange.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "scene/drawing/flat_quad.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens::service_area {

inline constexpr std::uint32_t background_colour = 0x11166A, row_blue = 0x004FCF, chosen_green = 0x007F00,
                               overtime_red = 0x7F0000, dark_grey = 0x1F1F1F, frame_black = 0x000000,
                               current_yellow = 0xFFFF00, applied_orange = 0xFF8000;
inline constexpr std::uint8_t filled_alpha = 186, background_alpha = 238, line_alpha = 255;
inline constexpr std::uint32_t no_item = 99;
inline constexpr std::size_t service_items = 20;

// One quad handed on: the scene's flat quad of the menu screen, or a test's record.
using QuadDraw = std::function<Status(const scene::ScreenRectangle&)>;

// What the boxes read: the menus' current item, blink bit, steady-highlight and editing switches,
// the choice and overtime bytes of items 0..19 and the two choice rows' chosen and applied cells
// (row 1 the gearbox, item 14; row 2 the tyres, item 15).
struct BoxState {
    std::uint32_t current_item = 0;
    bool blink_on = false, steady = false, editing = false;
    std::array<std::uint8_t, service_items> choices{}, overtime{};
    std::uint32_t row1_chosen = 0, row1_applied = 0, row2_chosen = 0, row2_applied = 0;
};

// The state as the stores hold it now.
BoxState box_state(Owners& owners);

// A frame's four one-pixel lines: top w wide, left hl tall, right (at x + w) hr tall, bottom (at
// y + hl) w wide.
struct Frame {
    std::int32_t x = 0, y = 0, w = 0, hl = 0, hr = 0;
};

// The row colour of item k: blue, or chosen green, or chosen in overtime red.
std::uint32_t row_colour(const BoxState& state, std::uint32_t item);
// The lower rows' and choice panels' highlight: the current item while edited, else with the
// blink unless the highlight is steady.
bool highlight_shown(const BoxState& state, std::uint32_t item);

// Every box of the screen in order; the first refused quad ends it.
Status draw_boxes(const BoxState& state, const QuadDraw& quad);

}  // namespace zelk::screens::service_area

namespace zelk::screens {

// The boxes over the scene's flat quads (the box layer of the service screen's frame).
Status service_area_boxes(Owners& owners);

}  // namespace zelk::screens
