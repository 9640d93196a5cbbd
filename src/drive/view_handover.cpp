/*
 * Fills a sharing input record from the view and the race, taking the light from the view if it
 * has one and otherwise from the view block. The record keeps a pointer to the caller's car
 * tables, which must outlive its use.
 */
#include "drive/view_handover.hpp"

#include <bit>

#include "zelk/base/memory/session.hpp"

namespace zelk::race {

void view_handover(drive::ShareInputs& in, Session& session, Image<marks_settings::size>& car_tables,
                   const drive::ViewShare& view) {
    in.marks_settings = &car_tables;
    in.view_matrix = view.view;
    in.view = drive::ViewWords{};
    in.lens_flare_on = session.race.settings.read()->u32(settings_cell::lens_flare) != 0;
    const auto block = session::read(session.view_block);
    // A light of strength 0 exactly at (0, 0) counts as none.
    const bool lit = view.light.strength != 0 || view.light.place[0] != 0.0f || view.light.place[1] != 0.0f;
    if (lit) {
        in.view.further = {std::bit_cast<std::uint32_t>(view.light.place[0]),
                           std::bit_cast<std::uint32_t>(view.light.place[1])};
        in.view.lens_flare = view.light.strength;
        return;
    }
    const std::uint64_t place = block->u64(view_block_light_place);
    in.view.further = {static_cast<std::uint32_t>(place), static_cast<std::uint32_t>(place >> 32)};
    in.view.lens_flare = block->u32(view_block_light_strength);
}

}  // namespace zelk::race
