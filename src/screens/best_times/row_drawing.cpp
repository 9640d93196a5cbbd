#include "screens/best_times/row_drawing.hpp"

#include "gfx/typefaces/typefaces_fixed_pitch.hpp"
#include "menu/results/results_pages.hpp"
#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens {

std::uint32_t flag_glyph(std::uint32_t nationality) {
    return nationality + 28;
}

std::uint32_t badge_glyph(std::uint32_t car) {
    return menu::results::car_badge(static_cast<std::int32_t>(car));
}

Result<gfx::DrawnText> print_shared(DrawContext& context, std::uint32_t slot, std::string_view text, std::int32_t x,
                                    std::int32_t y) {
    std::string with_end(text);
    with_end.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, with_end, shared_text_name));
    return gfx::print_text_via(false, slot, gfx::text_bytes(with_end), x, y, context.sink);
}

Result<gfx::DrawnText> print_shared_with(DrawContext& context, gfx::Typeface face, std::string_view text,
                                         std::int32_t x, std::int32_t y) {
    std::string with_end(text);
    with_end.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, with_end, shared_text_name));
    return gfx::draw_text_via(face, gfx::text_bytes(with_end), x, y, context.sink);
}

Status print_fixed_time(DrawContext& context, std::uint32_t slot, std::string_view text, std::int32_t x, std::int32_t y) {
    if (text.size() >= 256) return Error::bad_input(std::string(text_past_buffer));
    std::string with_end(text);
    with_end.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, with_end, shared_text_name));
    return gfx::draw_fixed_pitch_text(slot, context.shared_text, x, y, context.sink);
}

Status table_loaded(saves::TypedTable& table, std::string_view absent) {
    const Status looked = table.with_records([](const saves::TableRecords&) {});
    if (looked || looked.error().text == saves::reentered) return looked;
    return Error::bad_input(std::string(absent));
}

bool name_of_field(const std::uint8_t* field, std::size_t room, std::string& name) {
    for (std::size_t k = 0; k < room; ++k) {
        if (field[k] != 0) continue;
        if (k > 64) return false;
        name.assign(reinterpret_cast<const char*>(field), k);
        return true;
    }
    return false;
}

}  // namespace zelk::screens
