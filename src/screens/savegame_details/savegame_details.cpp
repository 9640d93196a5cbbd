/*
 * Decodes cars from the raw bytes of a saved game and draws them as a table of four rows.
 * read_saved_car makes a view that owns its data, and draw_filled takes four such views with the
 * heading's parts. draw_empty puts placeholder texts in the same grid when there is no game. Both
 * drawings begin with the shared column heads, and the first failed print ends them with the
 * earlier parts left on screen.
 */
#include "screens/savegame_details/savegame_details.hpp"

#include <cstring>

#include "fatal/refuse.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/shared_line.hpp"
#include "screens/value_texts.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens::draw_savegame_details {
namespace {

// These must stay in step with the row numbers that draw_saved_games_heads prints at 378 + 25 * n:
// 1 stands at 403 and 4 at 478.
constexpr std::array<std::int32_t, 4> saved_rows{403, 428, 453, 478};
constexpr std::uint32_t no_game_text = 1400;
constexpr std::uint32_t flag_glyphs = 28, badge_glyphs = 68;

// Does no range check, so the caller must have made sure that four bytes follow `at`. The copy by
// memcpy allows an offset that is not aligned for a word.
std::uint32_t saved_word(std::span<const std::uint8_t> record, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, record.data() + at, 4);
    return word;
}

Status draw_saved_text(DrawContext& context, std::uint32_t typeface, std::string_view text, std::int32_t x,
                       std::int32_t y) {
    std::string bytes(text);
    bytes.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, bytes, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, typeface, gfx::text_bytes(bytes), x, y, context.sink));
    return ok();
}

// The column heads 1253..1255 and the row numbers 1..4.
Status draw_saved_columns(DrawContext& context) {
    // The heads are drawn by code that knows only the TextPrinter interface; this adapter leads
    // its output to the context's sink.
    SinkTextPrinter printer(context.sink);
    return plain_buffer::draw_saved_games_heads(context.texts, printer, context.shared_text);
}

// Kinds 24 and 25 have each other's badges.
std::uint32_t badge_of(std::uint32_t kind) {
    // Kind 24 gives glyph 93 and kind 25 gives 92, while kind 3 simply gives 71.
    if (kind == 24) return badge_glyphs + 25;
    if (kind == 25) return badge_glyphs + 24;
    return badge_glyphs + kind;
}

}  // namespace

Result<SavedCarView> read_saved_car(std::span<const std::uint8_t> saved_game, std::uint32_t car) {
    // Records lie end to end after the first 76 bytes: car 3 starts at 2032 and needs an image of
    // at least 2684 bytes.
    const std::size_t at = first_car_at + car_record_size * static_cast<std::size_t>(car);
    // Must come before the subspan, which has no defined result past the end of the image.
    ZELK_TRY(plain_buffer::check_range(saved_game.size(), at, car_record_size, saved_car_name));
    const std::span<const std::uint8_t> record = saved_game.subspan(at, car_record_size);
    SavedCarView view;
    const auto* name = reinterpret_cast<const char*>(record.data() + 292);
    // The length is capped at the 360 bytes left in the record, so a name without a NUL cannot run
    // on into the next car.
    view.name = std::string(name, strnlen(name, car_record_size - 292));
    view.nationality = saved_word(record, 4);
    view.car_kind = saved_word(record, 8);
    view.show_value3 = saved_word(record, 176) != 0;
    view.show_value4 = saved_word(record, 204) != 0;
    // The record keeps values 3 and 4 ahead of values 1 and 2, so the offsets do not follow the
    // numbering of the fields.
    view.value3 = static_cast<std::int32_t>(saved_word(record, 324));
    view.value4 = static_cast<std::int32_t>(saved_word(record, 328));
    view.value1 = static_cast<std::int32_t>(saved_word(record, 332));
    view.value2 = static_cast<std::int32_t>(saved_word(record, 336));
    return view;
}

Status draw_empty(DrawContext& context) {
    ZELK_TRY(draw_saved_columns(context));
    ZELK_TRY(print_id_in(context, 18, no_game_text, 143, 353));
    for (const std::int32_t y : saved_rows) {
        ZELK_TRY(print_id_in(context, 15, no_game_text, 214, y));
        // The first two places stand for the flag and the badge, as in draw_filled's rows without
        // a player.
        for (const std::int32_t x : {184, 417, 464, 533, 625, 694}) ZELK_TRY(print_id_in(context, 15, no_number_text, x, y));
    }
    return ok();
}

std::string heading_text(DrawContext& context, const SavedHeading& heading) {
    std::string text;
    const auto push = [&](std::uint32_t id) {
        const Status pushed = string_table::push_id_text(context.texts, text, static_cast<strings::TextId>(id));
        // The function returns a plain string and has no way to pass an error on, so a text that
        // cannot be had goes to the fatal refusal.
        if (!pushed) fatal::refuse("screens::game_screen: a string", pushed.error().text);
    };
    push(heading.event_mode_19 ? a8_championship_heading_text : championship_heading_text);
    text += " - ";
    push(heading.title_id);
    text += " ";
    // Without a stage the heading keeps the space after the title.
    if (heading.stage_number != 0) text += of_six_text(heading.stage_number);
    return text;
}

Status draw_filled(DrawContext& context, const SavedHeading& heading, std::uint32_t player_count,
                   const std::array<SavedCarView, 4>& cars) {
    ZELK_TRY(draw_saved_columns(context));
    ZELK_TRY(draw_saved_text(context, 18, heading_text(context, heading), 143, 353));
    for (std::uint32_t k = 0; k < cars.size(); ++k) {
        const SavedCarView& car = cars[k];
        const std::int32_t y = saved_rows[k];
        // Row 0 is shown as a car even for a player count of 0. With a count of 2, rows 0 and 1
        // get name, flag and badge, and rows 2 and 3 the placeholders.
        if (k == 0 || k < player_count) {
            ZELK_TRY(draw_saved_text(context, 15, car.name, 214, y));
            ZELK_TRY(draw_glyph_at(context, flag_glyphs + car.nationality, 175, y));
            ZELK_TRY(draw_glyph_at(context, badge_of(car.car_kind), 395, y));
        } else {
            ZELK_TRY(print_id_in(context, 15, no_game_text, 214, y));
            ZELK_TRY(print_id_in(context, 15, no_number_text, 184, y));
            ZELK_TRY(print_id_in(context, 15, no_number_text, 417, y));
        }
        // Outside the branch: the values of all four cars are drawn, also in rows that show no
        // name.
        ZELK_TRY(draw_number_row(context, {{car.value1, car.value2, car.value3, car.value4}, car.show_value3,
                                           car.show_value4}, y));
    }
    return ok();
}

}  // namespace zelk::screens::draw_savegame_details
