#include "screens/best_times/record_holders.hpp"

#include "fatal/refuse.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

constexpr std::int32_t time_holder_line = 508, speed_holder_line = 531;

// A text id's text, the program stopped when the language has none.
std::string holder_label_text(DrawContext& context, std::uint32_t id) {
    Result<std::string> text = id_text(context, id);
    if (!text) fatal::refuse(game_screen_string, text.error().text);
    std::string out = std::move(*text);
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

Status draw_holder_label(DrawContext& context, std::uint32_t id, std::int32_t y) {
    const std::string label = holder_label_text(context, id) + ":  " + holder_label_text(context, 0);
    ZELK_TRY(print_shared(context, 16, label, 392, y));
    return ok();
}

Status draw_holder(DrawContext& context, const RecordHolder& holder, std::int32_t y) {
    ZELK_TRY(draw_glyph_at(context, flag_glyph(holder.nationality), 394, y));
    ZELK_TRY(print_shared(context, 15, holder.name, 422, y));
    return draw_glyph_at(context, badge_glyph(holder.car), 614, y);
}

}  // namespace

Result<std::string> speed_with_unit(DrawContext& context, std::uint32_t tenths, std::uint32_t unit) {
    Result<std::string> speed = unit_value_text(context.texts, tenths, unit, true);
    if (speed) return std::move(*speed);
    if (speed.error().text != div_traps && speed.error().text != unit_without_label)
        fatal::refuse(game_screen_string, speed.error().text);
    return speed.error();
}

Status draw_record_holders(DrawContext& context, const RecordHolder& time_holder, const RecordHolder& speed_holder,
                           bool hours, std::uint32_t unit) {
    ZELK_TRY(draw_holder_label(context, 843, time_holder_line));
    ZELK_TRY(draw_holder_label(context, 844, speed_holder_line));
    ZELK_TRY(draw_holder(context, time_holder, time_holder_line));
    ZELK_TRY(print_fixed_time(context, 14, strings::format::time_text(time_holder.value, hours), 788, time_holder_line));
    ZELK_TRY(draw_holder(context, speed_holder, speed_holder_line));
    const std::string speed = ZELK_TRY(speed_with_unit(context, speed_holder.value, unit));
    ZELK_TRY(print_shared(context, 15, speed, 680, speed_holder_line));
    return ok();
}

}  // namespace zelk::screens
