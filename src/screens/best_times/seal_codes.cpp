#include "screens/best_times/seal_codes.hpp"

#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

constexpr std::string_view seal_digits = "0123456789ABCDEF";
constexpr std::uint32_t gap_text = 1401;

void put_seal_word(std::string& out, std::uint32_t word) {
    for (int b = 0; b < 4; ++b) {
        if (b == 2) out.push_back('-');
        const auto byte = static_cast<std::uint8_t>(word >> (8 * b));
        out.push_back(seal_digits[byte >> 4]);
        out.push_back(seal_digits[byte & 0xF]);
    }
}

// The code through the seal text buffer: written whole, read back to its NUL.
Result<std::string> seal_code_via(PlainBuffer<20>& buffer, std::string_view code) {
    std::string with_end(code);
    with_end.push_back('\0');
    ZELK_TRY(buffer.write_at(0, with_end, "the seal text"));
    const std::string read = ZELK_TRY(plain_buffer::text_before_nul(buffer.read()->data(), PlainBuffer<20>::size));
    if (read.empty()) return Error::bad_input(std::string(empty_seal_code));
    return read;
}

Status draw_seal_code(DrawContext& context, const BestTimeRow& line, const SealTarget& target, std::int32_t y) {
    target.replay_seal = line.seal;
    const std::string code = ZELK_TRY(seal_code_via(target.seal_text, seal_code_text(line.seal[0], line.seal[1])));
    for (std::size_t j = 0; j < code.size(); ++j)
        ZELK_TRY(print_shared(context, 14, std::string_view(&code[j], 1), 522 + 14 * static_cast<std::int32_t>(j), y));
    return ok();
}

Status draw_time_and_gap(DrawContext& context, menu::MenuOwner& menus, const BestTimeRow& line, bool first,
                         bool hours, std::int32_t y) {
    ZELK_TRY(print_fixed_time(context, 14, strings::format::time_text(line.time, hours), 630, y));
    if (first) {
        menus.state_store.write()->leader_time = line.time;
        return ok();
    }
    ZELK_TRY(print_id_in(context, 15, gap_text, 630, y));
    const std::uint32_t leader = menus.state_store.read()->leader_time;
    return print_fixed_time(context, 14, strings::format::time_text(line.time - leader, hours), 750, y);
}

}  // namespace

std::string seal_code_text(std::uint32_t first, std::uint32_t second) {
    std::string out;
    put_seal_word(out, first);
    out.push_back('-');
    put_seal_word(out, second);
    return out;
}

Result<std::uint32_t> count_stage_entries(saves::TypedTable& table, std::uint32_t n) {
    const StageBlock block = ZELK_TRY(copy_stage_rows(table, n));
    for (std::uint32_t j = 1; j < block.rows.size(); ++j)
        if (block.rows[j].empty) return j;
    return static_cast<std::uint32_t>(block.rows.size());
}

Status draw_stage_best_times_with_seals(DrawContext& context, menu::MenuOwner& menus, bool seal_mode, bool hours,
                                        std::span<const BestTimeRow> lines, const SealTarget& target,
                                        const HolderLine& holder) {
    std::int32_t y = 240;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BestTimeRow& line = lines[i];
        const gfx::DrawnText name = ZELK_TRY(print_shared(context, 15, line.name, 240, y));
        if (seal_mode) ZELK_TRY(draw_seal_code(context, line, target, name.y));
        else ZELK_TRY(draw_time_and_gap(context, menus, line, i == 0, hours, name.y));
        const gfx::DrawnText place = ZELK_TRY(
            print_shared(context, 16, strings::format::number_text(static_cast<std::uint32_t>(i + 1), 0, 0), 200, name.y));
        menus.draw_work_store.write()->screen_result = static_cast<std::uint32_t>(place.y);
        ZELK_TRY(draw_glyph_at(context, flag_glyph(line.nationality), 210, place.y));
        ZELK_TRY(draw_glyph_at(context, badge_glyph(line.car), 460, place.y));
        y = place.y + 25;
    }
    return draw_record_line_at(context, 497, holder.nationality, holder.name, holder.car, holder.speed);
}

}  // namespace zelk::screens
