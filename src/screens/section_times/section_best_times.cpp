/*
 * Reads a rally's best times into rows and draws them as a list. Reading and drawing are separate
 * steps: best_time_rows decodes the whole table first, so a name it refuses yields no rows at all.
 * draw_best_time_rows then works on the decoded rows alone, and a failed print ends it with the
 * earlier rows left on screen.
 */
#include "screens/section_times/section_best_times.hpp"

#include <cstring>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu/results/results_pages.hpp"
#include "saves/stage_best_times.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/step_helpers.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens::section_times {
namespace {

// The text with its NUL through the shared text buffer, in typeface `slot`; the pen's y after it.
Result<std::int32_t> put_best_time_text(DrawContext& context, std::uint32_t slot, std::string text, std::int32_t x,
                                std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    const gfx::DrawnText drawn = ZELK_TRY(gfx::print_text_via(false, slot, gfx::text_bytes(text), x, y, context.sink));
    return drawn.y;
}

}  // namespace

Result<std::vector<BestTimeRow>> best_time_rows(const saves::RallyList& table) {
    std::vector<BestTimeRow> rows;
    for (std::size_t r = 0; r < shown_rows; ++r) {
        // The table must hold `shown_rows` whole rows, as a span built from a pointer checks
        // nothing.
        const std::span<const std::uint8_t> row(table.data() + r * saves::best_time_row_size, saves::best_time_row_size);
        // A rally's list keeps no name references: every row is in use. The name is its 31
        // bytes and their NUL.
        BestTimeRow read = best_time_row(row, saves::PlayerNameRef{});
        // The row was decoded with an empty name reference, so its name is taken from the row's
        // own bytes and replaces whatever the decoding set.
        const gfx::TextPlace name = ZELK_TRY(name_text_source(row.subspan(saves::best_time_row::name.at)));
        read.name = source_text(name);
        rows.push_back(std::move(read));
    }
    return rows;
}

Status draw_best_time_rows(DrawContext& context, const std::vector<BestTimeRow>& rows, bool hours) {
    std::int32_t y = 240;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const BestTimeRow& row = rows[r];
        // The name has to be drawn first: the pen's y it returns becomes the y of the time, the
        // number and both glyphs, and the next row starts 25 below it. If the pen stays on its
        // line, the rows stand at 240, 265 and 290.
        y = ZELK_TRY(put_best_time_text(context, row.lit ? 12 : 15, row.name, 240, y));
        ZELK_TRY(put_best_time_text(context, row.lit ? 3 : 0, time_text(row.time, hours), 480, y));
        // The number is the row's position counted from 1, not a stored value, so the order of
        // `rows` decides it.
        ZELK_TRY(put_best_time_text(context, row.lit ? 4 : 1,
                            strings::format::number_text(static_cast<std::uint32_t>(r + 1), 0, 0), 200, y));
        ZELK_TRY(draw_glyph_at(context, 28 + row.car, 210, y));
        ZELK_TRY(draw_glyph_at(context, menu::results::car_badge(row.nationality), 630, y));
        y += 25;
    }
    return ok();
}

}  // namespace zelk::screens::section_times
