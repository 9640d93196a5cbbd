/*
 * Draws one of four pages: a lone description, or rows that each print a label and a value at the
 * same point in two typefaces. A value is either a text built from the description's words, which
 * goes through the shared text buffer, or a text id that is printed directly. Rows go out in
 * order, and the first refusal ends the page with the earlier rows left drawn.
 */
#include "screens/car_figures/figure_pages.hpp"

#include "gfx/typefaces/typefaces_draw.hpp"
#include "screens/car_figures/figure_values.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// Taken from 16 to give the typeface: the values' 1 gives 15, while labels pass 0 and get 16.
constexpr std::uint32_t value_face = 1;
constexpr std::string_view figures_line_end = "\r\n";

// A built value through the menus' shared text buffer, in the values' typeface.
Status draw_figures_text(DrawContext& context, const std::string& text, std::int32_t x, std::int32_t y) {
    // One byte is kept for the NUL added below, so 255 bytes fit and 256 are refused.
    if (text.size() >= 256) return Error::bad_input(std::string(figures_text_past_buffer));
    std::string bytes = text;
    bytes.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, bytes, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, 16 - value_face, gfx::text_bytes(bytes), x, y, context.sink));
    return ok();
}

// The value is already built or refused when it comes in, but it is tested only after the label is
// printed, so a refused value leaves its label on the screen.
Status draw_figures_row(DrawContext& context, std::uint32_t label, std::int32_t x, std::int32_t y,
                     const Result<std::string>& value) {
    ZELK_TRY(print_figures_id(context, label, 0, x, y));
    if (!value) return value.error();
    return draw_figures_text(context, *value, x, y);
}

Status draw_figures_id_row(DrawContext& context, std::uint32_t label, std::int32_t x, std::int32_t y, std::uint32_t id) {
    ZELK_TRY(print_figures_id(context, label, 0, x, y));
    return print_figures_id(context, id, value_face, x, y);
}

// Both paths come to word 28 unless the car is 33 and the language 3. The path by id does not go
// through the size test in draw_figures_text.
Status draw_figures_name(DrawContext& context, const CarDescription& words, std::uint32_t language) {
    constexpr std::int32_t x = 420, y = 213;
    const FigureOwnTexts own = figures_own_texts(words, language);
    // The cars numbered 33 have their name drawn straight from its text id (a made text for the
    // special car).
    if (words[0] == special_car_number) return print_figures_id(context, own.description, value_face, x, y);
    return draw_figures_text(context, figures_text(context, words[28]), x, y);
}

Status draw_figures_page_1(DrawContext& context, const CarDescription& w, std::uint32_t unit, std::uint32_t language) {
    constexpr std::int32_t x = 580;
    // A count of 0 shows text 1400 alone, without the text 614 that follows a number.
    const std::string count = w[3] != 0 ? strings::format::number_text(w[3], 0, 0) + figures_text(context, 614)
                                        : figures_text(context, no_value_text);
    ZELK_TRY(draw_figures_row(context, 591, x, 266, count));
    ZELK_TRY(draw_figures_id_row(context, 592, x, 289, figures_own_texts(w, language).engine));
    ZELK_TRY(draw_figures_row(context, 593, x, 335, figures_value_at_revs(context, unit, w[5], w[6], FigureKind::Power)));
    ZELK_TRY(draw_figures_row(context, 594, x, 358, figures_value_at_revs(context, unit, w[7], w[8], FigureKind::Torque)));
    ZELK_TRY(draw_figures_row(context, 595, x, 381, figures_value_text(context, unit, w[9], FigureKind::Length)));
    ZELK_TRY(draw_figures_row(context, 596, x, 404, figures_value_text(context, unit, w[10], FigureKind::Length)));
    return draw_figures_id_row(context, 597, x, 427, w[11]);
}

// Words 12, 14 and 17 to 20 are text ids; only words 15 and 16 are figures that depend on the
// unit.
Status draw_figures_page_2(DrawContext& context, const CarDescription& w, std::uint32_t unit, std::uint32_t language) {
    constexpr std::int32_t x = 544;
    ZELK_TRY(draw_figures_id_row(context, 598, x, 243, w[12]));
    ZELK_TRY(draw_figures_id_row(context, 599, x, 266, figures_own_texts(w, language).chassis));
    ZELK_TRY(draw_figures_id_row(context, 600, x, 289, w[14]));
    const auto length_line = [&](std::uint32_t head, std::uint32_t length, std::uint32_t tail) -> Result<std::string> {
        const std::string figure = ZELK_TRY(figures_value_text(context, unit, length, FigureKind::Length));
        return figures_text(context, head) + figure + " " + figures_text(context, tail) + std::string(figures_line_end);
    };
    // Both lines are built before the row starts, so a refused length leaves label 601 undrawn,
    // unlike the rows of page 1. Joined, the two lines must fit one text of 255 bytes.
    const Result<std::string> front = length_line(625, w[15], w[17]);
    if (!front) return front.error();
    const Result<std::string> rear = length_line(626, w[16], w[18]);
    if (!rear) return rear.error();
    ZELK_TRY(draw_figures_row(context, 601, x, 312, *front + *rear));
    const std::string pair = figures_text(context, 625) + figures_text(context, w[19]) + std::string(figures_line_end) +
                             figures_text(context, 626) + figures_text(context, w[20]) + std::string(figures_line_end);
    return draw_figures_row(context, 602, x, 396, pair);
}

Status draw_figures_page_3(DrawContext& context, const CarDescription& w, std::uint32_t unit) {
    constexpr std::int32_t x = 651;
    // Words 21 to 26 go under labels 603 to 608: the last pass, k = 5, puts word 26 by label 608
    // at y 381. The weight at 404 keeps the same step of 23.
    for (std::uint32_t k = 0; k < 6; ++k)
        ZELK_TRY(draw_figures_row(context, 603 + k, x, 266 + 23 * static_cast<std::int32_t>(k),
                               figures_value_text(context, unit, w[21 + k], FigureKind::Length)));
    return draw_figures_row(context, 609, x, 404, figures_value_text(context, unit, w[27], FigureKind::Weight));
}

}  // namespace

// Page 0 has no use for the unit and page 3 none for the language; a page of 4 or more is refused
// before anything is drawn.
Status draw_figures_page(DrawContext& context, std::uint32_t page, const CarDescription& words, std::uint32_t unit,
                      std::uint32_t language) {
    switch (page) {
        case 0: return draw_figures_name(context, words, language);
        case 1: return draw_figures_page_1(context, words, unit, language);
        case 2: return draw_figures_page_2(context, words, unit, language);
        case 3: return draw_figures_page_3(context, words, unit);
        default: return Error::bad_input(std::string(figures_page_past_four));
    }
}

}  // namespace zelk::screens
