#include "screens/section_times/section_best_times.hpp"

#include <cstring>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu/results/results_pages.hpp"
#include "saves/stage_best_times.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/section_times/best_time_entry.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens::section_times {
namespace {

std::int32_t best_time_word(std::span<const std::uint8_t> row, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, row.data() + at, 4);
    return value;
}

// The text with its NUL through the shared text buffer, in typeface `slot`; the pen's y after it.
Result<std::int32_t> put_best_time_text(DrawContext& context, std::uint32_t slot, std::string text, std::int32_t x,
                                std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    const gfx::DrawnText drawn = ZELK_TRY(gfx::print_text_via(false, slot, gfx::text_bytes(text), x, y, context.sink));
    return drawn.y;
}

}  // namespace

Result<std::size_t> section_table(std::uint32_t section, const menu::SectionTables& addresses) {
    if (section >= menu::section_count) return Error::bad_input(std::string(section_past_tables));
    const std::uint32_t address = addresses[section];
    const std::uint32_t past = address - menu::first_section_table;
    if (address < menu::first_section_table || past % menu::section_table_size != 0 ||
        past / menu::section_table_size >= menu::section_count)
        return Error::bad_input(std::string(table_off_tables));
    if (past / menu::section_table_size != section) return Error::bad_input(std::string(name_off_own_table));
    return std::size_t{section};
}

Result<std::vector<BestTimeRow>> best_time_rows(const saves::RallyList& table) {
    namespace field = saves::best_time_row;
    std::vector<BestTimeRow> rows;
    for (std::size_t r = 0; r < shown_rows; ++r) {
        const std::span<const std::uint8_t> row(table.data() + r * saves::best_time_row_size, saves::best_time_row_size);
        BestTimeRow out;
        out.name = ZELK_TRY(decode_best_time_entry(row));
        out.time = field::time_of(row);
        out.car_number = best_time_word(row, field::car_number.at);
        out.nationality = best_time_word(row, field::nationality.at);
        out.marked = field::new_mark_of(row) == 1;
        rows.push_back(std::move(out));
    }
    return rows;
}

Status draw_best_time_rows(DrawContext& context, const std::vector<BestTimeRow>& rows, bool hours) {
    std::int32_t y = 240;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const BestTimeRow& row = rows[r];
        y = ZELK_TRY(put_best_time_text(context, row.marked ? 12 : 15, row.name, 240, y));
        ZELK_TRY(put_best_time_text(context, row.marked ? 3 : 0, time_text(static_cast<std::uint32_t>(row.time), hours), 480, y));
        ZELK_TRY(put_best_time_text(context, row.marked ? 4 : 1,
                            strings::format::number_text(static_cast<std::uint32_t>(r + 1), 0, 0), 200, y));
        ZELK_TRY(draw_glyph_at(context, 28 + static_cast<std::uint32_t>(row.car_number), 210, y));
        ZELK_TRY(draw_glyph_at(context, menu::results::car_badge(row.nationality), 630, y));
        y += 25;
    }
    return ok();
}

}  // namespace zelk::screens::section_times
