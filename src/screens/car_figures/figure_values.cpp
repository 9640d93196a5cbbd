/*
 * Turns a car's stored whole numbers into text by integer arithmetic, then adds the unit label by
 * its text id. Two kinds of failure stay apart: a unit without a label comes back as an error,
 * while a text id that cannot be read ends the program. The printers and the choice of a car's own
 * texts serve the pages that show these figures.
 */
#include "screens/car_figures/figure_values.hpp"

#include "fatal/refuse.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

std::string figures_decimal(std::uint64_t n) {
    return strings::format::number_text(static_cast<std::uint32_t>(n), 0, 0);
}

// A whole number of tenths with its one decimal.
std::string figures_tenths(std::uint64_t tenths) {
    return figures_decimal(tenths / 10) + "." + figures_decimal(tenths % 10);
}

// Factors are in ten-thousandths, and the 5,000 rounds a half up. The 64-bit product cannot
// overflow, and as the factors used are below 10,000 the result fits the 32 bits that
// figures_decimal keeps.
std::uint64_t figures_rounded(std::uint32_t value, std::uint64_t factor) {
    return (static_cast<std::uint64_t>(value) * factor + 5'000) / 10'000;
}

void push_figures_label(DrawContext& context, std::string& text, std::uint32_t id) {
    const Status pushed = string_table::push_id_text(context.texts, text, static_cast<strings::TextId>(id));
    if (!pushed) fatal::refuse(figures_text_what, pushed.error().text);
}

// The value counts ten-thousandths of a yard, so 36 turns it into ten-thousandths of an inch:
// 2,792 gives 100,512 and then 10.05 with the inch mark. Digits past the hundredths are cut, not
// rounded.
std::string figures_inches(std::uint32_t value) {
    const std::uint64_t inches = static_cast<std::uint64_t>(value) * 36;
    const std::uint64_t hundredths = (inches / 100) % 100;
    return figures_decimal(inches / 10'000) + "." + (hundredths < 10 ? "0" : "") + figures_decimal(hundredths) + "\"";
}

}  // namespace

Result<std::string> figures_value_text(DrawContext& context, std::uint32_t unit, std::uint32_t value, FigureKind kind) {
    std::string text;
    // Tested before the unit, so a figure without a value gives text 1400 in any unit. For a
    // length the low byte does not matter: 0xFF00 and 0xFFFF both count as none.
    if (value == 0 || (kind == FigureKind::Length && (value & 0xFF00u) == 0xFF00u)) {
        push_figures_label(context, text, no_value_text);
        return text;
    }
    if (unit > 1) return Error::bad_input(std::string(unit_without_label));
    const bool metric = unit == 1;
    std::uint32_t label = 0;
    switch (kind) {
        case FigureKind::Power:
            // Stored in tenths: 1,500 shows 150, while the metric side rounds to 1,119 tenths and
            // shows 111, the last digit cut.
            text = metric ? figures_decimal(figures_rounded(value, 7'460) / 10) : figures_decimal(value / 10);
            label = metric ? 1368 : 1367;
            break;
        case FigureKind::Torque:
            text = metric ? figures_tenths(figures_rounded(value, 1'383)) : figures_decimal(value / 10);
            label = metric ? 1373 : 1372;
            break;
        case FigureKind::Length:
            text = metric ? figures_tenths(figures_rounded(value, 9'144)) : figures_inches(value);
            // figures_inches has already put the inch mark on, so the label stays 0 and nothing is
            // added below.
            label = metric ? 1370 : 0;
            break;
        case FigureKind::Weight:
            text = metric ? figures_decimal(figures_rounded(value, 4'536) / 10) : figures_decimal(value / 10);
            label = metric ? 1374 : 1375;
            break;
    }
    if (label != 0) push_figures_label(context, text, label);
    return text;
}

Result<std::string> figures_value_at_revs(DrawContext& context, std::uint32_t unit, std::uint32_t value,
                                       std::uint32_t revs, FigureKind kind) {
    std::string text = ZELK_TRY(figures_value_text(context, unit, value, kind));
    // A value of 0 is already text 1400 here and must not get revs after it.
    if (value != 0 && revs != 0) {
        text += "@" + figures_decimal(revs);
        push_figures_label(context, text, revs_label_text);
    }
    return text;
}

std::string figures_text(DrawContext& context, std::uint32_t id) {
    std::string text;
    push_figures_label(context, text, id);
    return text;
}

Status print_figures_id(DrawContext& context, std::uint32_t id, std::uint32_t plain, std::int32_t x, std::int32_t y) {
    return print_id_in(context, 16 - plain, id, x, y);
}

Status print_footer_id(DrawContext& context, std::uint32_t id, std::int32_t x) {
    return print_id_in(context, 1, id, x, 486);
}

FigureOwnTexts figures_own_texts(const std::array<std::uint32_t, 30>& words, std::uint32_t language) {
    if (words[0] == special_car_number && language == special_car_language) return {4154, 4157, 4159};
    return {words[4], words[13], words[28]};
}

}  // namespace zelk::screens
