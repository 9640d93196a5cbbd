/*
 * Draws the page in layers: the switch's text, glyph 25 for the rows, the percent bars over them,
 * then the marks and labels. volume_row_y gives the layers the same row heights, so a row's parts
 * stay lined up. The first refusal ends the drawing and leaves on the sink what was already drawn.
 */
#include "screens/sound_modes/volume_sliders.hpp"

#include "screens/menu_items/draw_helpers.hpp"
#include "screens/service_area/service_texts.hpp"

namespace zelk::screens::sound_modes {
namespace {

constexpr std::int32_t volume_rows_top = 218, volume_row_step = 28;
constexpr std::uint32_t volume_switch_off_text = 1389, volume_row_left_text = 1351, volume_row_right_text = 1352;

std::int32_t volume_row_y(std::size_t k) { return volume_rows_top + volume_row_step * static_cast<std::int32_t>(k); }

}  // namespace

Result<std::int32_t> volume_percent(std::uint32_t volume) {
    // A volume of 0 is answered here, so a product of 0 below can only come from wrapping:
    // 0x40000000 × 100 is a multiple of 2^32. A volume of 48 gives 4800 / 64 = 75.
    if (volume == 0) return 0;
    const std::uint32_t product = volume * 100u;
    if (product == 0) return Error::fatal(zero_width_bar, "");
    return static_cast<std::int32_t>(product / 64u);
}

Status draw_volume_sliders(DrawContext& context, const Volumes& volumes, std::uint32_t sound_switch) {
    ZELK_TRY(print_id_in(context, 41, volume_switch_off_text + sound_switch, 490, 463));
    for (std::size_t k = 0; k < volumes.size(); ++k) ZELK_TRY(draw_glyph_at(context, 25, 546, volume_row_y(k)));
    for (std::size_t k = 0; k < volumes.size(); ++k) {
        const std::int32_t percent = ZELK_TRY(volume_percent(volumes[k]));
        ZELK_TRY(draw_percent_bar(context, {545, volume_row_y(k), 118, 24, 135, percent, true}));
    }
    for (std::size_t r = 0; r < volumes.size(); ++r) {
        const std::int32_t y = volume_row_y(r);
        ZELK_TRY(draw_glyph_at(context, 27, 486, y - 1));
        ZELK_TRY(print_id_in(context, 1, volume_row_left_text, 515, y + 3));
        ZELK_TRY(print_id_in(context, 1, volume_row_right_text, 695, y + 3));
    }
    return ok();
}

}  // namespace zelk::screens::sound_modes
