// The axes pages of a player's controller, in typeface 41 at x 444: the axes page's six axis rows
// from y 183, 30 apart (each a meter of where the axis drives the car now, and its name) with the
// wheel's flag and full rotation below; and one axis's page, its label and its four
// settings at y 183 to 303, 30 apart, the dead zone's and the range's bars, and its response graph
// at (200, 334). Without a controller each page prints text 1389 at (444, 213) and dims its items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "input/profile_readers.hpp"
#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "screens/players/message_box.hpp"
#include "screens/stages/meters.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::size_t axis_rows_shown = 6;
inline constexpr std::int32_t axis_text_x = 444, axis_bar_x = 556;
inline constexpr std::uint32_t axis_marker_glyph = 6, setting_bar_glyph = 5;
inline constexpr std::int32_t axis_graph_x = 200, axis_graph_y = 334, axis_graph_side = 101;

// The player's controller as the axes pages show it: its axis count, whether its axes are named
// as a joystick's, the profile's axis settings, pedals and wheel, and the controller's reading now.
struct AxesView {
    std::uint32_t axis_count = 0;
    bool joystick = false;
    std::vector<options::document::AxisSettings> settings;
    std::array<input::profile::PedalAxis, 2> pedals{};
    std::array<std::int32_t, 8> reading{};
    bool wheel = false;
    std::uint32_t full_rotation = 0;
    std::optional<std::uint32_t> steering_axis;  // the axis the profile steers with
};

// What one axis's page shows of a view with at least one axis: the axis shown (the one asked for,
// or the controller's last), its settings (fresh ones for an axis past them), the dead zone and
// the range as the shaping takes them (per mille), and their bars' markers (0..100).
struct AxisPageValues {
    std::uint32_t axis = 0;
    options::document::AxisSettings settings;
    std::uint32_t dead_zone = 0, range = 0;
    std::int32_t dead_zone_marker = 0, range_marker = 0;
};
AxisPageValues axis_page_values(const AxesView& view, std::uint32_t axis);

// The response of the settings at each percent of the travel, as a height of 0..100.
std::array<std::int32_t, axis_graph_side> axis_response(const options::document::AxisSettings& settings);

// The axes page (its menu's items 2..7 the axes, 8 the wheel flag, 9 the full rotation), a column
// of meters (draw_meter_rows): each axis's reading now, with its name right of the meter at
// x 600, then the wheel's flag and, with a wheel, its full rotation. An item of an axis the
// controller lacks is dimmed, its meter empty; the rotation's item is dimmed while the wheel flag
// is off. "no current menu", "an item past its menu's end" before anything is drawn.
Status draw_axis_rows(DrawContext& context, menu::MenuOwner& menus, const std::optional<AxesView>& view,
                      MeterLines& lines, const MeterColours& colours);

// The settings of `axis` as one axis's page shows them (items 2..6 its rows); an axis past the
// controller's is its last. The dead zone, the sensitivity (by the response it gives: linear,
// gentle for a positive amount, quick for a negative one) and the range are the axis setting
// texts; a wheel's steering axis shows its range in degrees of the full rotation beside it.
// Given the lines, the axis's reading now is a meter at (444, 334), 200 wide: one-sided for a
// pedal, two-sided from the middle for a centred axis.
inline constexpr std::int32_t axis_meter_y = 334, axis_meter_width = 200;
Status draw_axis_page(DrawContext& context, menu::MenuOwner& menus, BoxCanvas& canvas,
                      const std::optional<AxesView>& view, std::uint32_t axis, MeterLines* lines = nullptr,
                      const MeterColours& colours = meter_colours_32);

// The meter of axis n's reading now (0..100 of its travel, the side its sign gives).
MeterValue axis_meter_value(const AxesView& view, std::uint32_t n);

// The response of the settings across the travel, a point a percent, in a 101-pixel square
// outlined in palette colour 10 with its top-left corner at (x, y).
Status draw_axis_graph(BoxCanvas& canvas, const options::document::AxisSettings& settings, std::int32_t x,
                       std::int32_t y);

}  // namespace zelk::screens
