/*
 * Draws two pages about a controller's axes: draw_axis_rows gives each axis a meter and a name,
 * and draw_axis_page shows one axis with its settings, bars, response graph and meter. Both first
 * check that the current menu reaches the last item they mark, and both fall back to dimmed items
 * and a single text when there is no controller to show. The numbers come from axis_meter_value,
 * axis_page_values and axis_response, which compute from their arguments alone. Composed strings
 * pass through the shared text buffer, each replacing the one before.
 */
#include "screens/players/axis_rows.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "input/axis_value.hpp"
#include "input/profiles.hpp"
#include "input/setting_texts.hpp"
#include "menu_state/menus_store.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/players/controller_panel.hpp"
#include "screens/stages/step_helpers.hpp"
#include "screens/value_texts.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

constexpr std::int32_t axis_rows_y = 213;
// The axes page's meters stand where the meter column puts them, 30 apart from 184; the project's
// choice: each axis's name right of its 140-wide meter, on its menu item's line.
constexpr std::int32_t meter_rows_y = 183, meter_row_height = 30, axis_name_x = 600;
constexpr std::int32_t setting_rows_y = 183, setting_row_height = 30;
constexpr std::uint32_t graph_colour = 10;

// The label texts of the settings rows. The project's choice: a sensitivity is named by the
// response it gives (a positive amount flattens the start of the travel, a negative one steepens
// it) behind its sign, a wheel's range share by the degrees text.
constexpr std::uint32_t linear_text = 0x2058, gentle_text = 0x2059, quick_text = 0x205A, degrees_text = 0x2046;
constexpr std::string_view minus_sign = "-", plus_sign = "+";

Result<std::string> setting_label(DrawContext& context, std::uint32_t id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(context.texts, text, static_cast<strings::TextId>(id)));
    return text;
}

// The dead-zone, sensitivity and range rows' texts.
struct SettingRows {
    std::string dead_zone, sensitivity, range;
};
Result<SettingRows> setting_rows(DrawContext& context, const AxesView& view, std::uint32_t axis,
                                 const options::document::AxisSettings& settings) {
    namespace ip = input::profile;
    const std::string linear = ZELK_TRY(setting_label(context, linear_text));
    const std::string gentle = ZELK_TRY(setting_label(context, gentle_text));
    const std::string quick = ZELK_TRY(setting_label(context, quick_text));
    const std::string degrees = ZELK_TRY(setting_label(context, degrees_text));
    const ip::SettingLabels labels{linear, minus_sign, quick, plus_sign, gentle, degrees};
    // The dead zone is capped in a copy, so a stored 1200 is shown as 1000 while the settings keep
    // their value.
    options::document::AxisSettings shown = settings;
    shown.dead_zone = std::min<std::uint32_t>(settings.dead_zone, 1000);
    ip::SettingValues values;
    values.amount = settings.sensitivity;
    values.tenths = input::effective_range(settings.range);
    // Only a wheel's steering axis gets the scaled flag and the full rotation, from which its
    // range text is made; other axes keep the default values.
    if (view.wheel && view.steering_axis == axis) {
        values.flags = ip::setting_scaled;
        values.second = view.full_rotation;
    }
    return SettingRows{ip::axis_setting_text(ip::setting_record, shown, values, labels),
                       ip::axis_setting_text(ip::setting_signed, shown, values, labels),
                       ip::axis_setting_text(ip::setting_tenths, shown, values, labels)};
}

// The current menu must reach item `last` before anything changes.
Status current_menu_reaches(menu::MenuOwner& menus, std::uint32_t last) {
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    // Marking writes one item at a time, so without this lookup a menu that is too short would be
    // left partly changed when a later item failed.
    const auto item = menu::menus_store::menu_item(menus.menus_store, static_cast<std::uint16_t>(current - 1), last);
    if (!item) return item.error();
    return ok();
}

Status print_axis_text(DrawContext& context, std::string text, std::int32_t x, std::int32_t y) {
    // The text is taken by value, so the added zero byte stays out of the caller's string.
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, 41, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}
Status print_axis_text(DrawContext& context, std::string text, std::int32_t y) {
    return print_axis_text(context, std::move(text), axis_text_x, y);
}

// Both ends are included: 2 and 9 dim eight items and leave item 1 as it is.
Status dim_items(menu::MenuOwner& menus, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t item = first; item <= last; ++item) ZELK_TRY(mark_menu_item(menus, item, false));
    return ok();
}

}  // namespace

namespace {
input::profile::AxisBar axis_bar_now(const AxesView& view, std::uint32_t n) {
    // An axis with no reading counts as 0, so the list of readings may be shorter than the number
    // of axes.
    const std::int32_t raw = n < view.reading.size() ? view.reading[n] : 0;
    return input::profile::axis_bar_position(view.settings, view.pedals, n, raw);
}
}  // namespace

MeterValue axis_meter_value(const AxesView& view, std::uint32_t n) {
    const input::profile::AxisBar bar = axis_bar_now(view, n);
    return MeterValue{bar.position, bar.direction, bar.pedal};
}

AxisPageValues axis_page_values(const AxesView& view, std::uint32_t axis) {
    AxisPageValues values;
    // A request past the end shows the last axis: with 4 axes, 9 becomes 3. A count of 0 is raised
    // to 1 first, since subtracting 1 from an unsigned 0 would wrap; the result is then axis 0.
    values.axis = std::min(axis, std::max<std::uint32_t>(view.axis_count, 1) - 1);
    // The settings list may be shorter than the number of axes; an axis without an entry is shown
    // with the values of a new one.
    values.settings = values.axis < view.settings.size() ? view.settings[values.axis] : input::profile::new_axis_entry();
    values.dead_zone = std::min<std::uint32_t>(values.settings.dead_zone, 1000);
    values.range = input::effective_range(values.settings.range);
    // The markers are pixel offsets along the setting bars, a tenth of the value: a dead zone of
    // 250 gives 25, and the cap of 1000 gives 100.
    values.dead_zone_marker = static_cast<std::int32_t>(values.dead_zone / 10);
    values.range_marker = static_cast<std::int32_t>(values.range / 10);
    return values;
}

std::array<std::int32_t, axis_graph_side> axis_response(const options::document::AxisSettings& settings) {
    const std::uint32_t dead_zone = std::min<std::uint32_t>(settings.dead_zone, 1000);
    const std::uint32_t range = input::effective_range(settings.range);
    const std::int32_t sensitivity = std::clamp(settings.sensitivity, -100, 100);
    std::array<std::int32_t, axis_graph_side> heights{};
    for (std::int32_t percent = 0; percent < axis_graph_side; ++percent) {
        const double travel = input::shaped_travel(percent / 100.0, dead_zone, range, sensitivity);
        // The travel is rounded to whole percent, so 0.456 becomes 46. The conversion saturates
        // and the clamp follows, so each height is between 0 and 100 and its point stays within
        // the graph's height.
        heights[static_cast<std::size_t>(percent)] = std::clamp(math::saturating_i32(std::round(travel * 100)), 0, 100);
    }
    return heights;
}

Status draw_axis_rows(DrawContext& context, menu::MenuOwner& menus, const std::optional<AxesView>& view,
                      MeterLines& lines, const MeterColours& colours) {
    ZELK_TRY(current_menu_reaches(menus, 9));
    if (!view) {
        // Without a controller the items are still written, so that none stays enabled from an
        // earlier drawing.
        ZELK_TRY(dim_items(menus, 2, 9));
        return print_id_column(context, no_device_text, axis_rows_y);
    }
    // Each axis's reading now as its row's meter, an axis the controller lacks an empty one; its
    // name beside the meter. The wheel's flag and, with a wheel, its full rotation below them.
    MeterColumn column;
    for (std::uint32_t n = 0; n < axis_rows_shown; ++n) {
        const bool present = n < view->axis_count;
        // Axis n belongs to menu item 2 + n, as item 1 is not an axis row.
        ZELK_TRY(mark_menu_item(menus, 2 + n, present));
        // An absent axis adds a meter too, so that meter n in the column is the one for axis n.
        column.meters.push_back(present ? axis_meter_value(*view, n) : MeterValue{0, 0, true});
        if (present)
            ZELK_TRY(print_axis_text(context, input::layouts::control_label(view->joystick, n), axis_name_x,
                                     meter_rows_y + meter_row_height * static_cast<std::int32_t>(n)));
    }
    ZELK_TRY(mark_menu_item(menus, 8, true));
    ZELK_TRY(mark_menu_item(menus, 9, view->wheel));
    column.text = ZELK_TRY(setting_label(context, view->wheel ? yes_text : no_text));
    if (view->wheel) column.second = number_with_unit(view->full_rotation, context.texts.strings);
    // The meters are only collected in the loop and drawn here in one call, so a failure in the
    // marking or the names comes before the first meter.
    return draw_meter_rows(context, lines, colours, column);
}

Status draw_axis_page(DrawContext& context, menu::MenuOwner& menus, BoxCanvas& canvas,
                      const std::optional<AxesView>& view, std::uint32_t axis, MeterLines* lines,
                      const MeterColours& colours) {
    ZELK_TRY(current_menu_reaches(menus, 6));
    // A controller without axes is treated like no controller, since there is no axis whose
    // settings could be shown.
    if (!view || view->axis_count == 0) {
        ZELK_TRY(dim_items(menus, 2, 6));
        return print_id_column(context, no_device_text, axis_rows_y);
    }
    const AxisPageValues page = axis_page_values(*view, axis);
    // Rows count from 0: row 0 is at y 183 and row 4 at 303.
    const auto row_y = [](std::int32_t row) { return setting_rows_y + setting_row_height * row; };
    // The texts are built before the items are marked, so a failed text lookup leaves the menu's
    // items as they were.
    const SettingRows rows = ZELK_TRY(setting_rows(context, *view, page.axis, page.settings));
    for (std::uint32_t item = 2; item <= 6; ++item) ZELK_TRY(mark_menu_item(menus, item, true));
    ZELK_TRY(print_axis_text(context, input::layouts::control_label(view->joystick, page.axis), row_y(0)));
    ZELK_TRY(print_axis_text(context, rows.dead_zone, row_y(1)));
    ZELK_TRY(print_axis_text(context, rows.sensitivity, row_y(2)));
    ZELK_TRY(print_axis_text(context, rows.range, row_y(3)));
    ZELK_TRY(print_id_column(context, page.settings.invert ? yes_text : no_text, row_y(4)));
    // Only the dead zone in row 1 and the range in row 3 have a bar. The marker is drawn after its
    // bar so that it lies on top, and a marker value of 25 puts it 25 pixels right of the bar's x.
    for (const auto& [row, marker] : {std::pair{1, page.dead_zone_marker}, std::pair{3, page.range_marker}}) {
        ZELK_TRY(draw_glyph_at(context, setting_bar_glyph, axis_bar_x, row_y(row) + 1));
        ZELK_TRY(draw_glyph_at(context, axis_marker_glyph, axis_bar_x + marker, row_y(row) + 1));
    }
    // The graph gets the axis's settings as stored, because axis_response does its own limiting.
    ZELK_TRY(draw_axis_graph(canvas, page.settings, axis_graph_x, axis_graph_y));
    // The meter is optional: with a null lines pointer the rest of the page is drawn without it.
    if (lines) draw_meter(*lines, colours, axis_meter_y, axis_meter_width, axis_meter_value(*view, page.axis));
    return ok();
}

Status draw_axis_graph(BoxCanvas& canvas, const options::document::AxisSettings& settings, std::int32_t x,
                       std::int32_t y) {
    canvas.outline(gfx::Rect{x, y, axis_graph_side, axis_graph_side}, graph_colour);
    const std::array<std::int32_t, axis_graph_side> heights = axis_response(settings);
    // Each percent of travel is a single pixel, not joined to its neighbours. Screen y grows
    // downwards, so the height is subtracted: height 0 lands at y + 100 and height 100 at y.
    for (std::int32_t percent = 0; percent < axis_graph_side; ++percent)
        ZELK_TRY(canvas.fill(gfx::Rect{x + percent, y + 100 - heights[static_cast<std::size_t>(percent)], 1, 1},
                             graph_colour));
    return ok();
}

}  // namespace zelk::screens
