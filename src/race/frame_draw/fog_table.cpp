/*
 * Turns the fog preferences, the grid sample and the view's two factors into one fog byte per
 * depth step, then packs the colour into the view and records it as a render state.
 */
#include "race/frame_draw/fog_table.hpp"

#include <algorithm>

#include "draw_calls/states/states.hpp"

namespace zelk::race {

Status build_fog_table(FogTable& table, FogView& view, const FogPreferences& p, std::int32_t grid,
                       draw_calls::DrawRecorder& recorder) {
    const std::uint32_t length = 8 * view.entry_count;
    // 512 entries of 8 steps fill the 4096 levels exactly; one more would write past the array, so
    // the check comes before the table is borrowed or changed.
    if (view.entry_count == 0 || view.entry_count > 512) return Error::bad_input(std::string(fog_length_refused));
    const std::int32_t colour = (p.fog_colour[0] << 16) + (p.fog_colour[1] << 8) + p.fog_colour[2];
    session::borrow_for_writing(table.borrow);
    session::WriteHold hold(table.borrow);
    table.colour = static_cast<std::uint32_t>(colour);
    const std::int32_t step = p.fog_low * 256 + (((p.fog_high - p.fog_low) * grid) >> 8);
    const auto strength = static_cast<std::int32_t>((view.factor_a * view.factor_b) >> 4);
    const std::int32_t near = (p.fog_near * strength) >> 8;
    const std::int32_t first = near + p.fog_start;
    for (std::uint32_t i = 0; i < length; ++i) {
        // The step is in 1/65536 of a level: with fog_low and fog_high both 16 it is 4096, so the
        // level rises by one every 16 steps.
        const std::int32_t level = first + ((static_cast<std::int32_t>(i + 1) * step) >> 16);
        table.levels[i] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
    }
    table.far_value = static_cast<std::uint32_t>((p.fog_far * strength) >> 8);
    const std::int32_t end =
        near + std::clamp(p.fog_start + p.fog_end + ((static_cast<std::int32_t>(length) * step) >> 16), 0, 255);
    table.end_value = static_cast<std::uint32_t>(std::min(end, 255));
    table.length = length;
    view.fog_colour = 0xFF000000u | table.colour;
    draw_calls::states::set_state(recorder, static_cast<std::int32_t>(view.fog_colour), draw_calls::state::fog_colour);
    return ok();
}

}  // namespace zelk::race
