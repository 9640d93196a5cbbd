/*
 * Draws a section's rows by walking the record table from the section's first row until an end
 * tag. The table's bytes are read once and used to tell the kind of a row, while the row's data
 * comes from record_of. The walk keeps three counters: w for rows of either kind, n for stages and
 * h for day lines. The draw-work store is updated after a row is drawn, so a refused row is not
 * counted there.
 */
#include "screens/stages/stage_list.hpp"

#include <vector>

#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/clock_time.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/stages/shared_line.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens {
namespace {

namespace tag = records::record_tag;
namespace rf = records::record_field;

constexpr std::uint32_t plain_row_face = 15, chosen_row_face = 12;
// Differs from chosen_clock_style, which is what makes draw_clock_time take typeface 14.
constexpr std::uint32_t plain_clock_style = 3;
constexpr std::int32_t number_x = 186, name_x = 266, length_x = 497, first_row_y = 232, row_step = 25;

struct ListHead {
    std::uint32_t text;
    std::int32_t x;
};
constexpr ListHead list_heads[] = {{1154, 186}, {1150, 266}, {1152, 497}, {1151, 599}};

// The kind of row `index` of the table's bytes: a record's tag, the end word for the count.
std::int32_t row_kind(const std::vector<std::uint8_t>& bytes, std::int64_t index) {
    // The index may equal the record count: the four bytes right after the last record are the end
    // word. Callers test the range first.
    return records::stages_store::field_i32(bytes, static_cast<std::size_t>(index) * records::stage_record_size);
}

Status draw_stage_row(DrawContext& context, const records::StagesStore& store, const StageListPage& page,
                      std::span<const std::uint8_t> record, bool chosen, std::uint32_t n, std::int32_t y) {
    // The track and both of its words are read before anything is printed, so a refusal among them
    // leaves no part of the row behind.
    const std::uint32_t track = ZELK_TRY(checked_track(store, record));
    const std::uint32_t name = ZELK_TRY(records::stages_store::track_entry_word(store, track, records::track_word::name_text));
    const std::uint32_t length =
        ZELK_TRY(records::stages_store::track_entry_word(store, track, records::track_word::stage_length));
    const std::uint32_t face = chosen ? chosen_row_face : plain_row_face;
    ZELK_TRY(print_id_in(context, face, name, name_x, y));
    std::string length_text;
    // A length of 0 leaves the text empty, without digits or unit.
    if (length != 0) {
        const std::optional<std::string> digits = hundredths_text(length, page.unit_switch != 0);
        if (!digits) return Error::bad_input(std::string(div_traps));
        length_text = *digits + label_text(context.texts, page.unit_switch == 0 ? miles_label : kilometres_label);
    }
    ZELK_TRY(print_through_shared(context, face, length_text, length_x, y));
    // The number shown is n, which skips day lines, and not the row number w.
    ZELK_TRY(print_through_shared(context, face, strings::format::number_text(n, 0, 0), number_x, y));
    const auto start = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::start_hhmm));
    return draw_clock_time(context, start, chosen ? chosen_clock_style : plain_clock_style, y);
}

}  // namespace

Status draw_stage_list(DrawContext& context, const records::StagesStore& store, const StageListPage& page,
                       InlineSection<menu::DrawWorkStore>& draw_work, std::optional<Error>& error_slot) {
    ZELK_TRY(print_id_in(context, heading_typeface, page.title_id, heading_x, title_y));
    for (const ListHead& head : list_heads) ZELK_TRY(print_id_in(context, plain_row_face, head.text, head.x, 209));
    {
        // Both words start at 1, which is what a section without rows leaves in them. The block
        // ends this write handle before the loop takes its own.
        auto work = draw_work.write();
        work->screen_result = 1;
        work->second_result = 1;
    }
    const records::StageTableRef& first = page.first_row;
    const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(store, first.kind, first.slot);
    const auto count = static_cast<std::int64_t>(records::stages_store::table_records(first.kind));
    // An index equal to count is let through because the end word there can still be read as a
    // kind.
    const auto past_table = [&](std::int64_t index) { return index < 0 || index > count; };
    std::uint32_t n = 1, h = 0;
    std::int32_t y = first_row_y;
    for (std::uint32_t w = 1;; ++w) {
        // Computed in 64 bits, so the sum cannot wrap. With first.record 7, w = 1 is record 7 and
        // w = 2 is record 8.
        const std::int64_t index = std::int64_t{first.record} + w - 1;
        if (past_table(index)) return Error::bad_input(std::string(record_index_past_end));
        const std::int32_t kind = row_kind(bytes, index);
        // Reached before any drawing, so an end tag on the first row gives an empty list and no
        // error.
        if (kind == tag::last_section_end || kind == tag::section_end) return ok();
        if (kind != tag::stage && kind != tag::service_area)
            return Error::fatal(invalid_stage_id, std::string(invalid_stage_id_text));
        // The end word is no record: even if it carries a stage or service area tag, it must not
        // reach record_of.
        if (index == count) return Error::bad_input(std::string(end_mark_as_record));
        const auto record = ZELK_TRY(records::stages_store::record_of(store, {first.kind, first.slot, static_cast<std::int32_t>(index)}));
        if (kind == tag::stage) {
            // The choice is compared with w, not n. For a day line followed by two stages,
            // current_stage 3 highlights the stage numbered 2, and the two store words end as 4
            // and 3.
            ZELK_TRY(draw_stage_row(context, store, page, record, w == page.current_stage, n, y));
            draw_work.write()->second_result = n + 1;
            ++n;
        } else {
            // The first day line shows text 1144, the next 1145. It takes up a row of its own, so
            // y and w advance for it as well.
            ZELK_TRY(print_id_in(context, plain_row_face, first_day_text + h, name_x, y));
            const auto start = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::start_hhmm));
            ZELK_TRY(draw_clock_time(context, start, plain_clock_style, y));
            ++h;
        }
        draw_work.write()->screen_result = w + 1;
        y += row_step;
        const std::int64_t next = index + 1;
        if (past_table(next)) {
            if (!error_slot) error_slot = Error::bad_input(std::string(record_index_past_end));
            continue;
        }
        // Looks one row ahead so that the table's end finishes the page normally instead of being
        // refused as an unknown kind on the next turn.
        if (row_kind(bytes, next) == tag::table_end) return ok();
    }
}

}  // namespace zelk::screens
