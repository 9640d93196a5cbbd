#include "drive/share_marks_cars.hpp"

#include <algorithm>

#include "drive/share_car_state.hpp"
#include "drive/view_handover.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;

void share_marks_car(Image<ms::size>& settings, std::uint32_t k, const CarDrawItem& item) {
    const std::size_t part = ms::car_part(k);
    settings.set_u32(part + ms::colour, item.light_colour);
    settings.set_u32(part + ms::car_model, item.file_number);
    settings.put_bytes(part + ms::contact_layout, item.model_vector);
    settings.set_u32(part + ms::matrix_car, item.handle);
    settings.set_u32(part + ms::vector_car, item.handle_copy);
    settings.set_f32(part + ms::smoke_input, item.engine_speed);
    if (item.crashed != 0) settings.set_u32(part + ms::pause, 1);
    settings.set_u32(part + ms::twin_levels, item.heat_level);
    settings.set_u32(part + ms::twin_levels + 4, item.engine_level);
    for (std::size_t w = 0; w < 4; ++w) {
        const std::size_t at = part + ms::contacts[w];
        settings.set_f32(at + 4 * cw::roll_speed, item.wheels[w].speed);
        settings.set_f32(at + 4 * cw::side_speed, item.wheels[w].spin_x);
        settings.set_u32(at + 4 * cw::word_5, item.wheels[w].zero);
        settings.set_f32(at + 4 * cw::ground_speed, item.wheels[w].spin_z);
        // The surface kind and its two companion words: the ground's dust word and grit word.
        const std::size_t group = w * fields::wheel_entry_size;
        settings.set_u32(at + 4 * cw::surface, item.wheel_groups.u32(group + 8));
        settings.set_u32(at + 4 * cw::dust_word, item.wheel_groups.u32(group));
        settings.set_u32(at + 4 * cw::grit_word, item.wheel_groups.u32(group + 4));
    }
    // The fifth record: no surface unless the car has the extra wheel, whose three words are its
    // surface words and whose three floats its contact point; the block holds no second surface.
    const std::size_t fifth = part + ms::contacts[4];
    for (std::size_t i = 0; i < 3; ++i) {
        settings.set_u32(fifth + 4 * (cw::surface + i), item.fifth_present ? item.fifth.words[i] : 0);
        settings.set_u32(fifth + 4 * (cw::other_surface + i), 0);
    }
    if (item.fifth_present)
        for (std::size_t i = 0; i < 3; ++i) settings.set_f32(fifth + 4 * (cw::contact_point + i), item.fifth.floats[i]);
}

Status share_view_cars(Session& session, SharedCarState& state, const ViewShare& view) {
    {
        const auto handover = session.marks.handover.read();
        if (handover->settings == nullptr || handover->handed != 1) return Error::bad_input("no marks settings");
    }
    ShareInputs in;
    const std::uint32_t cars = std::min<std::uint32_t>(race::owner_shared::car_count(session), blocks::car_count);
    {
        const auto store = race::blocks_store::blocks_store_ref(session);
        for (std::uint32_t n = 0; n < blocks::car_count; ++n)
            in.places[n] = store->u32(race::blocks_store::word_at(race::blocks_store::car_places_word + n));
    }
    in.snapshots = 0;
    while (in.snapshots < cars && in.places[in.snapshots] != 0) ++in.snapshots;
    in.viewed_car = view.viewed_car;
    in.level_step = marks_level_step;
    // The view's car word is the car this view shows: its block takes the camera words and the
    // lit byte back, so each view of a split race keeps to its own player's car (handed to car 0,
    // player 2's view set player 1's camera view every frame and undid his view key).
    in.live_cell = false;
    in.view_car_word = static_cast<std::uint32_t>(blocks::car_count);
    // The viewed car's parts record: the block its place names.
    std::array<std::uint8_t, blocks::car_parts_size> parts{};
    if (view.viewed_car < blocks::car_count && in.places[view.viewed_car] != 0) {
        const std::uint32_t car = race::blocks_store::checked_handle_car(in.places[view.viewed_car]);
        in.view_car_word = car;
        const auto held = session::read(session.car_parts);
        const auto all = held->all();
        std::copy_n(all.begin() + std::size_t{car} * blocks::car_parts_size, parts.size(), parts.begin());
    }
    in.parts = parts;
    const auto models = session::read(session.car_models);
    in.models = models->all();
    auto blocks = session::car_blocks_mut(session);
    in.cars = std::span<std::uint8_t>(blocks->data(), blocks::car_count * blocks::car_size);
    auto settings = session.car_records.write();
    race::view_handover(in, session, *settings, view);
    ZELK_TRY(share_car_state(state, in));
    // The lens flare is drawn from the viewer's light.
    settings->set_u32(ms::flare_strength, state.viewer.lens_flare);
    settings->set_u32(ms::flare_x, state.viewer.further[0]);
    settings->set_u32(ms::flare_y, state.viewer.further[1]);
    return ok();
}

}  // namespace zelk::drive
