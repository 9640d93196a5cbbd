/*
 * Builds the service screen's boxes from a snapshot of the stores and hands them on as coloured
 * rectangles. The snapshot is walked through the local Boxes class, where rows, panels and bars
 * break down into fills and one-pixel frames that all pass through rect. The order of calls is the
 * order of layers, so highlights and cell frames come after what they lie on. The first quad that
 * fails ends the drawing with its error.
 */
#include "screens/service_area/service_boxes.hpp"

#include "menu_state/service_record.hpp"
#include "owners/access.hpp"
#include "screens/service_area/scene_quads.hpp"

namespace zelk::screens::service_area {
namespace {

// x, y, w, h.
struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// The outer areas, then the three-pixel strips between rows and columns. The rows' insides are
// left out, so there the see-through row fills do not lie over this colour.
constexpr Box background_boxes[30] = {
    {0, 0, 800, 69},     {0, 69, 67, 600},    {734, 69, 66, 531},  {67, 548, 287, 52},  {354, 548, 380, 5},
    {354, 572, 380, 28}, {680, 553, 54, 19},  {67, 94, 667, 3},    {67, 123, 332, 3},   {402, 123, 332, 3},
    {402, 152, 332, 3},  {67, 181, 332, 3},   {402, 181, 332, 3},  {67, 210, 332, 3},   {402, 210, 332, 3},
    {67, 239, 332, 3},   {402, 239, 332, 3},  {67, 268, 332, 3},   {402, 268, 332, 3},  {67, 152, 332, 3},
    {67, 351, 667, 3},   {67, 379, 667, 3},   {67, 435, 332, 3},   {402, 435, 332, 3},  {67, 491, 332, 3},
    {402, 491, 332, 3},  {67, 519, 332, 3},   {402, 519, 332, 3},  {399, 97, 3, 254},   {399, 382, 3, 166},
};

// The two choice rows: their item, left edge, cells, cell step, cell box width, heading strip
// height, and where the applied and chosen cells are framed (first cell's x, step).
struct CellRow {
    std::uint32_t item;
    std::int32_t x, cells, step, box_width, strip_height;
    std::int32_t frame_x, frame_step;
};
constexpr CellRow gearbox_row{14, 66, 5, 66, 64, 22, 68, 66};
constexpr CellRow tyres_row{15, 401, 6, 55, 53, 28, 403, 55};

// The quads of one screen, in the order they are drawn: the fill colour word the filled boxes take.
class Boxes {
public:
    Boxes(const BoxState& state, const QuadDraw& quad) : state_(state), quad_(quad) {}

    Status rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t colour,
                std::uint8_t alpha) {
        // ScreenRectangle takes both x edges before both y edges, unlike the corner order of rect.
        return quad_(scene::ScreenRectangle{x0, x1, y0, y1, colour, alpha});
    }
    Status fill_box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return rect(x, y, x + w, y + h, fill_, filled_alpha);
    }
    Status dark_box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return rect(x, y, x + w, y + h, dark_grey, filled_alpha);
    }
    Status dark_strip(std::int32_t height, std::int32_t x) {
        return rect(x + 169, 273, x + 331, 273 + height, dark_grey, filled_alpha);
    }
    // The bottom line stops short of x + w, so the right line must fill that corner, which it does
    // when hr is hl + 1. With y 96, hl 27 and hr 28 the bottom line covers 123 to 124 and the
    // right line runs from 96 to 124.
    Status frame_box(const Frame& f, std::uint32_t colour) {
        ZELK_TRY(rect(f.x, f.y, f.x + f.w, f.y + 1, colour, line_alpha));
        ZELK_TRY(rect(f.x, f.y, f.x + 1, f.y + f.hl, colour, line_alpha));
        ZELK_TRY(rect(f.x + f.w, f.y, f.x + f.w + 1, f.y + f.hr, colour, line_alpha));
        return rect(f.x, f.y + f.hl, f.x + f.w, f.y + f.hl + 1, colour, line_alpha);
    }
    Status double_frame(const Frame& f) {
        ZELK_TRY(frame_box(f, current_yellow));
        return frame_box({f.x - 1, f.y - 1, f.w + 2, f.hl + 2, f.hr + 2}, current_yellow);
    }
    // The highlight of the rows, bars and buttons.
    bool blinks(std::uint32_t item) const {
        // Editing plays no part here, unlike in highlight_shown: repair rows and bars go on
        // blinking with a box open.
        return item == state_.current_item && !state_.steady && state_.blink_on;
    }
    Status title_bar(std::uint32_t item, const Box& b, std::uint32_t colour) {
        ZELK_TRY(rect(b.x, b.y, b.x + b.w, b.y + b.h, colour, filled_alpha));
        ZELK_TRY(frame_box({b.x, b.y, b.w - 1, b.h - 1, b.h}, frame_black));
        if (!blinks(item)) return ok();
        ZELK_TRY(frame_box({b.x, b.y, b.w - 1, b.h - 1, b.h}, current_yellow));
        return frame_box({b.x - 1, b.y - 1, b.w + 1, b.h + 1, b.h + 2}, current_yellow);
    }

    Status background() {
        for (const Box& b : background_boxes)
            ZELK_TRY(rect(b.x, b.y, b.x + b.w, b.y + b.h, background_colour, background_alpha));
        return ok();
    }

    // Row t is item t + 2, even t on the left and odd on the right: t = 5 is item 7 at x 401, y 96
    // + 29 * 2 = 154.
    Status repair_row(std::int32_t t) {
        const auto k = static_cast<std::uint32_t>(t + 2);
        const std::int32_t x = t % 2 == 0 ? 66 : 401, y = 96 + 29 * (t / 2);
        fill_ = row_colour(state_, k);
        // The four fills and the dark field meet edge to edge over 334 x 28 without overlapping;
        // see-through quads laid over each other would blend twice and show as a darker or lighter
        // patch.
        ZELK_TRY(fill_box(x, y, 170, 28));
        ZELK_TRY(fill_box(x + 170, y, 164, 4));
        ZELK_TRY(fill_box(x + 330, y + 4, 4, 20));
        ZELK_TRY(fill_box(x + 170, y + 24, 164, 4));
        ZELK_TRY(rect(x + 170, y + 4, x + 330, y + 24, dark_grey, filled_alpha));
        ZELK_TRY(frame_box({x, y, 35, 27, 28}, frame_black));
        ZELK_TRY(frame_box({x, y, 333, 27, 28}, frame_black));
        ZELK_TRY(frame_box({x + 169, y + 3, 161, 21, 22}, frame_black));
        if (!blinks(k)) return ok();
        ZELK_TRY(frame_box({x, y, 333, 27, 28}, current_yellow));
        return frame_box({x - 1, y - 1, 335, 29, 30}, current_yellow);
    }

    Status cell_panel(const CellRow& row) {
        const std::int32_t x = row.x;
        fill_ = row_colour(state_, row.item);
        ZELK_TRY(rect(x, 270, x + 170, 301, fill_, filled_alpha));
        ZELK_TRY(rect(x + 170, 270, x + 334, 274, fill_, filled_alpha));
        ZELK_TRY(rect(x + 330, 270, x + 334, 339, fill_, filled_alpha));
        ZELK_TRY(rect(x + 170, 294, x + 331, 301, fill_, filled_alpha));
        ZELK_TRY(fill_box(x, 300, 4, 39));
        ZELK_TRY(fill_box(x, 338, 334, 14));
        for (std::int32_t i = 1; i < row.cells; ++i)
            ZELK_TRY(rect(x + i * row.step, 301, x + i * row.step + 4, 338, fill_, filled_alpha));
        // The order matters for the tyres: their strip runs from y 273 to 301 and crosses the
        // cells' top line at 300, so it is laid over them. The gearbox strip ends at 295 and meets
        // no cell.
        const bool first_row = row.item == gearbox_row.item;
        if (first_row) ZELK_TRY(dark_strip(row.strip_height, x));
        for (std::int32_t i = 0; i < row.cells; ++i) ZELK_TRY(dark_box(x + 3 + i * row.step, 300, row.box_width, 38));
        if (!first_row) ZELK_TRY(dark_strip(row.strip_height, x));
        ZELK_TRY(frame_box({x, 270, 35, 27, 28}, frame_black));
        ZELK_TRY(frame_box({x, 270, 333, 81, 82}, frame_black));
        ZELK_TRY(frame_box({x + 169, 273, 161, 21, 22}, frame_black));
        for (std::int32_t i = 0; i < row.cells; ++i)
            ZELK_TRY(frame_box({x + 3 + i * row.step, 300, row.box_width - 1, 37, 38}, frame_black));
        if (highlight_shown(state_, row.item)) ZELK_TRY(double_frame({x, 270, 333, 81, 82}));
        return ok();
    }

    // Row u is item u + 16, two to a line: u = 3 is item 19 at x 401, y 381 + 56 = 437.
    Status lower_row(std::int32_t u) {
        const auto k = static_cast<std::uint32_t>(u + 16);
        const std::int32_t x = u % 2 == 0 ? 66 : 401, y = 381 + 56 * (u / 2);
        fill_ = row_colour(state_, k);
        ZELK_TRY(fill_box(x, y, 334, 31));
        ZELK_TRY(fill_box(x + 330, y + 31, 4, 19));
        ZELK_TRY(fill_box(x, y + 31, 4, 19));
        ZELK_TRY(fill_box(x, y + 50, 334, 5));
        ZELK_TRY(dark_box(x + 4, y + 31, 326, 19));
        ZELK_TRY(frame_box({x, y, 35, 27, 28}, frame_black));
        ZELK_TRY(frame_box({x, y, 333, 54, 55}, frame_black));
        ZELK_TRY(frame_box({x + 3, y + 30, 327, 20, 21}, frame_black));
        if (highlight_shown(state_, k)) ZELK_TRY(double_frame({x, y, 333, 54, 55}));
        return ok();
    }

    // The inner frame falls exactly on the cell's black outline and the outer one a pixel outside
    // it. Gearbox cell 2 has its outer frame at x 68 + 132 = 200 and its inner one at 201, where
    // its box starts.
    Status cell_frames(const CellRow& row, std::uint32_t c, std::uint32_t colour) {
        const std::int32_t x = row.frame_x + row.frame_step * static_cast<std::int32_t>(c);
        ZELK_TRY(frame_box({x, 299, row.frame_step - 1, 39, 40}, colour));
        return frame_box({x + 1, 300, row.frame_step - 3, 37, 38}, colour);
    }
    Status applied_cell_frame(const CellRow& row, std::uint32_t applied) {
        // A cell number past the row's end frames nothing and is no error.
        if (applied >= static_cast<std::uint32_t>(row.cells)) return ok();
        return cell_frames(row, applied, applied_orange);
    }
    // While this row is edited the yellow frame blinks. Otherwise a choice that differs from the
    // applied cell is framed, and one equal to it only if the item's choice byte is set. On the
    // same cell yellow covers orange, so orange shows whenever yellow is held back.
    Status chosen_cell_frame(const CellRow& row, std::uint32_t chosen, std::uint32_t applied) {
        if (chosen >= static_cast<std::uint32_t>(row.cells)) return ok();
        bool shown = true;
        if (state_.editing && state_.current_item == row.item) shown = state_.blink_on;
        else if (chosen == applied) shown = state_.choices[row.item] != 0;
        return shown ? cell_frames(row, chosen, current_yellow) : ok();
    }

    // The cell frames come last: the panels' fills and black outlines would otherwise cover them.
    Status all() {
        ZELK_TRY(background());
        ZELK_TRY(title_bar(no_item, {66, 68, 669, 27}, row_blue));
        for (std::int32_t t = 0; t < 12; ++t) ZELK_TRY(repair_row(t));
        ZELK_TRY(cell_panel(gearbox_row));
        ZELK_TRY(cell_panel(tyres_row));
        ZELK_TRY(title_bar(no_item, {66, 353, 669, 27}, row_blue));
        for (std::int32_t u = 0; u < 4; ++u) ZELK_TRY(lower_row(u));
        ZELK_TRY(title_bar(20, {66, 493, 334, 27}, row_blue));
        ZELK_TRY(title_bar(21, {401, 493, 334, 27}, row_blue));
        ZELK_TRY(title_bar(22, {66, 521, 334, 27}, row_blue));
        ZELK_TRY(title_bar(1, {401, 521, 334, 27}, row_blue));
        ZELK_TRY(title_bar(no_item, {353, 552, 328, 21}, dark_grey));
        ZELK_TRY(applied_cell_frame(gearbox_row, state_.row1_applied));
        ZELK_TRY(chosen_cell_frame(gearbox_row, state_.row1_chosen, state_.row1_applied));
        ZELK_TRY(applied_cell_frame(tyres_row, state_.row2_applied));
        return chosen_cell_frame(tyres_row, state_.row2_chosen, state_.row2_applied);
    }

private:
    const BoxState& state_;
    const QuadDraw& quad_;
    // The colour fill_box uses; each row or panel must set it before its first fill, or it would
    // take the previous row's colour.
    std::uint32_t fill_ = row_blue;
};

}  // namespace

std::uint32_t row_colour(const BoxState& state, std::uint32_t item) {
    // The range test comes first because the arrays end at item 19. Only a choice byte of exactly
    // 1 colours the row; any other value leaves it blue.
    if (item >= service_items || state.choices[item] != 1) return row_blue;
    return state.overtime[item] != 0 ? overtime_red : chosen_green;
}

bool highlight_shown(const BoxState& state, std::uint32_t item) {
    if (item != state.current_item) return false;
    // Asked before steady and blink, so the edited item keeps its frame whatever those two say.
    if (state.editing) return true;
    if (state.steady) return false;
    return state.blink_on;
}

Status draw_boxes(const BoxState& state, const QuadDraw& quad) {
    Boxes boxes(state, quad);
    return boxes.all();
}

BoxState box_state(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    BoxState state;
    state.current_item = menus.loop_store.read()->current_value;
    state.blink_on = menus.draw_work_store.read()->blink_fast != 0;
    state.steady = menus.entry_store.read()->no_blink != 0;
    // Only the lowest bit of box_locked counts as editing.
    state.editing = (menus.state_store.read()->box_locked & 1) != 0;
    // The whole record is copied in one read, so the choices, marks and cells below belong to the
    // same moment.
    const menu::ServiceRecord service =
        system::owner::read(owners.players->service, [](const menu::ServiceRecord& s) { return s; });
    state.choices = service.choices;
    state.overtime = service.marks;
    state.row1_chosen = service.values[menu::setup_value::gear_ratio].chosen;
    state.row1_applied = service.values[menu::setup_value::gear_ratio].fitted;
    state.row2_chosen = service.values[menu::setup_value::tyre].chosen;
    state.row2_applied = service.values[menu::setup_value::tyre].fitted;
    return state;
}

}  // namespace zelk::screens::service_area

namespace zelk::screens {

Status service_area_boxes(Owners& owners) {
    const service_area::BoxState state = service_area::box_state(owners);
    // Must stay a named local: the operation passed below holds a pointer to it.
    service_area::SceneQuads quads;
    return service_area::draw_boxes(state, quads.draw());
}

}  // namespace zelk::screens
