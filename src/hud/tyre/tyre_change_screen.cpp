/*
 * Paints the texts that the dial drawing later cuts into cells. One call paints the banner, the
 * panels and the label in turn; each step locks its texture, paints and copies it to the card. The
 * banner and the hub texts are painted until one call has succeeded, while the counts and the
 * label are painted again on each call. The measured widths go into the record, where the drawing
 * reads them to choose between one cell and two.
 */
#include "hud/tyre/tyre_change_screen.hpp"

#include <algorithm>
#include <cstring>

#include "zelk/core/strings/format.hpp"

namespace zelk::race {
namespace {

Error screen_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

constexpr std::size_t text_buffer = 1024;
// Texts start 4 texels into a cell, so 248 leaves 4 free on either side of a 256-wide cell, and
// 504 does the same for two. The cell geometry splits at the same 248; if the two differed, the
// drawing would cut a second row that was not painted, or miss one that was.
constexpr std::uint32_t one_cell = 248, two_cells = 504, panel_limit = 360;
constexpr std::int32_t row_height = 25;

// Both tables are indexed by the second byte of a bound pair. Index 0 gives 2 here and 0 in the
// plain table, and 12 exists only here.
constexpr std::array<std::uint32_t, 14> wide_buttons{2, 0, 1, 3, 8, 9, 10, 11, 15, 14, 12, 13, 16, 17};
constexpr std::array<std::uint32_t, 10> plain_buttons{0, 1, 2, 3, 8, 9, 15, 14, 12, 13};

Result<std::string> numbered(TyreChangePainter& p, std::uint32_t id, std::int32_t number) {
    return tyre_change_text(ZELK_TRY(p.text(id)), number);
}

// A text of three panel rows: the line limit 360 and the text again 120 pixels further left on
// each following row.
Status three_rows(TyreChangePainter& p, std::string_view text, std::int32_t x, std::int32_t y) {
    p.set_line_limit(panel_limit);
    const auto h = static_cast<std::int32_t>(p.line_height());
    // The shift matches the 120 between panel cells on the screen. With x 132, texel 200 of the
    // text falls at 212 in row 1, which is 84 into the cell at 128; drawn 120 further right, that
    // is 204, again 4 past its place in the text.
    for (std::int32_t r = 0; r < 3; ++r) ZELK_TRY(p.paint(text, x - 120 * r, y + h * r));
    return ok();
}

Status paint_banner(DialRecord& record, TyreChangePainter& p) {
    const std::string banner = ZELK_TRY(p.text(banner_text));
    // Looked up and measured before the lock, so a missing text returns with the texture still
    // unlocked.
    const std::uint32_t b = p.text_width(banner);
    ZELK_TRY(p.lock(record.text_texture));
    p.set_colour(0, 0);
    p.set_colour(1, 255);
    p.set_line_limit(b < one_cell + 1 ? one_cell : two_cells);
    ZELK_TRY(p.paint(banner, 4, 0));
    // The second row carries on where the first was cut: row 0 shows the text up to texel 251, and
    // at x -252 texel 252 lands on column 0.
    if (b > one_cell) ZELK_TRY(p.paint(banner, 4 - 256, row_height));
    p.copy_to_card(record.text_texture);
    record.banner_width = static_cast<std::int32_t>(std::max<std::int64_t>(b, 0));
    return ok();
}

Status paint_panels(const TyreChangeRequest& request, DialRecord& record, const TyreChangeScreen& screen,
                    TyreChangePainter& p) {
    ZELK_TRY(p.lock(record.dial_texture));
    if (screen.prepared != 1) {
        ZELK_TRY(p.paint(ZELK_TRY(p.text(hub_text_1)), 252, 0));
        ZELK_TRY(p.paint(ZELK_TRY(p.text(hub_text_2)), 132, static_cast<std::int32_t>(p.line_height())));
    }
    // Clears the three 25-high count rows, since the texture still holds the count of the change
    // before.
    ZELK_TRY(p.fill(128, 50, 128, 75));
    ZELK_TRY(three_rows(p, ZELK_TRY(numbered(p, panel_text_count, screen.count)), 132, 50));
    p.set_colour(0, 0);
    ZELK_TRY(p.fill(0, 153, 256, 25));
    p.set_line_limit(one_cell);
    // The strip text ends at its first zero byte, or fills all 32 bytes when there is none.
    const auto strip_end = std::find(screen.strip_text.begin(), screen.strip_text.end(), std::uint8_t{0});
    ZELK_TRY(p.paint(std::string(screen.strip_text.begin(), strip_end), 4, 153));
    const std::int32_t x = record.label_player != 0 ? 128 : 0;
    if (x != 0) p.set_colour(0, 128);
    else p.set_colour(1, 127);
    ZELK_TRY(p.fill(x, 178, 128, 75));
    // For another kind the rows just cleared stay blank. As x is 0 or 128, the or adds the 4-texel
    // margin, giving 4 or 132.
    if (request.kind == 2) ZELK_TRY(three_rows(p, ZELK_TRY(numbered(p, panel_text_kind, request.count)), x | 4, 178));
    p.copy_to_card(record.dial_texture);
    return ok();
}

Status paint_label(DialRecord& record, const std::optional<ControlRecord>& control, TyreChangePainter& p) {
    const std::string label = ZELK_TRY(p.text(label_text));
    const std::uint32_t text_w = p.text_width(label);
    std::optional<ButtonChoice> button = control ? label_button(*control) : std::nullopt;
    std::optional<std::int32_t> button_w;
    if (button) button_w = p.button_width(*button);
    // A button without a picture is dropped here, so it takes no width in the sum below.
    if (!button_w) button.reset();
    const std::int32_t gap = std::max<std::int32_t>(2, static_cast<std::int32_t>(p.space_width() / 2));
    // The gap counts on both sides of the button: a text of 100, a button of 25 and a space of 8
    // give a gap of 4 and a width of 133.
    const std::int64_t w = std::int64_t{text_w} + (button ? *button_w + 2 * gap : 0);
    ZELK_TRY(p.lock(record.text_texture));
    const std::uint32_t limit = w < one_cell + 1 ? one_cell : two_cells;
    const std::int32_t rows = w < one_cell + 1 ? 1 : 2;
    // These rows match the label cells' source rows, 50 for variant 0 and 100 for variant 1.
    const std::int32_t first = record.label_player != 0 ? 100 : 50;
    const auto centring = static_cast<std::int32_t>(std::max<std::int64_t>(0, (std::int64_t{limit} - w) / 2));
    for (std::int32_t r = 0; r < rows; ++r) {
        // A width of 300 takes two rows: centring is (504 - 300) / 2 = 102, so the line starts at
        // 106 in the first row and at -150 in the second. The button keeps the same offset from
        // the text in both.
        const std::int32_t y = first + row_height * r, x = 4 + centring - 256 * r;
        ZELK_TRY(p.fill(0, y, 256, row_height));
        ZELK_TRY(p.paint(label, x, y));
        if (button)
            ZELK_TRY(p.paint_button(*button, x + static_cast<std::int32_t>(text_w) + gap, y,
                                    static_cast<std::int32_t>(p.line_height())));
    }
    p.copy_to_card(record.text_texture);
    // At least 1, because the dial drawing takes 0 to mean that no label was painted.
    record.label_widths[record.label_player != 0 ? 1 : 0] = static_cast<std::int32_t>(std::max<std::int64_t>(w, 1));
    return ok();
}

}  // namespace

namespace {

Result<std::string> fitting_tyre_text(std::string out) {
    // The end mark counts too: 1,023 characters pass and 1,024 are refused.
    if (out.size() + 1 > text_buffer) return screen_refused(tyre_text_too_long);
    return out;
}

}  // namespace

Result<std::string> tyre_change_text(std::string_view text, std::int32_t number) {
    return fitting_tyre_text(std::string(text) + std::to_string(number));
}

Result<std::string> tyre_change_text(std::string_view text, bool with_time, std::uint32_t time,
                                     std::uint32_t always_show_hours) {
    std::string out(text);
    if (with_time) out += strings::format::race_time_text(time, always_show_hours);
    return fitting_tyre_text(std::move(out));
}

std::optional<ButtonChoice> label_button(const ControlRecord& c) {
    std::uint32_t set = 0;
    switch (c.device_kind) {
        case 0:
            if (c.named_set == 255) return std::nullopt;
            set = c.named_set;
            break;
        case 1: set = 0; break;
        case 2: set = 1; break;
        case 3: set = 2; break;
        default: return std::nullopt;
    }
    // Just the first bound pair is tried; if it has no table entry, later pairs are not looked at.
    // A zeroed pair counts as bound and gives button 4.
    const auto bound = std::find_if(c.bound.begin(), c.bound.end(), [](const auto& pair) { return pair[0] != 254; });
    if (bound == c.bound.end()) return std::nullopt;
    const auto [a, b] = *bound;
    constexpr std::uint32_t direct[4] = {4, 7, 5, 6};
    // A first byte below 4 decides the button alone, so (2, 9) gives 5; from 4 on, the second byte
    // picks from a table.
    if (a < 4) return ButtonChoice{set, direct[a]};
    const bool wide = set == 1 && c.second_flag;
    if (wide) return b < wide_buttons.size() ? std::optional(ButtonChoice{set, wide_buttons[b]}) : std::nullopt;
    return b < plain_buttons.size() ? std::optional(ButtonChoice{set, plain_buttons[b]}) : std::nullopt;
}

Status draw_tyre_change(std::uint32_t player, const TyreChangeRequest& request, DialRecord& record,
                        TyreChangeScreen& screen, const std::optional<ControlRecord>& control,
                        TyreChangePainter& painter) {
    if (player > 3) return screen_refused(device_past_table);
    // Stored before any painting, so the reference stays even when a later step fails.
    screen.input_slots[player] = request.reference;
    if (screen.prepared != 1) ZELK_TRY(paint_banner(record, painter));
    ZELK_TRY(paint_panels(request, record, screen, painter));
    ZELK_TRY(paint_label(record, control, painter));
    // Set last, so that after a failed step the next call paints the banner and hub texts again.
    // The panels also read it and must see the old value.
    screen.prepared = 1;
    return ok();
}

}  // namespace zelk::race
