#include "drive/share_marks_cars.hpp"

#include <algorithm>

#include "drive/share_car_state.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;

}  // namespace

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

Status share_race_marks(Session& session) {
    std::uint32_t count = 0;
    {
        const auto handover = session.marks.handover.read();
        if (handover->settings == nullptr || handover->handed != 1) return ok();
        count = static_cast<std::uint32_t>(std::clamp(session.car_records.read()->i32(ms::car_count), 0, 8));
    }
    if (count == 0) return ok();
    std::array<std::uint32_t, 8> places{};
    {
        const auto store = race::blocks_store::blocks_store_ref(session);
        for (std::uint32_t n = 0; n < 8; ++n)
            places[n] = store->u32(race::blocks_store::word_at(race::blocks_store::car_places_word + n));
    }
    const auto models = session::read(session.car_models);
    auto cars = session::car_blocks_mut(session);
    auto settings = session.car_records.write();
    for (std::uint32_t k = 0; k < count; ++k) {
        if (places[k] == 0) continue;
        const std::uint32_t car = race::blocks_store::checked_handle_car(places[k]);
        ImageRef<blocks::car_size> block(cars->data() + std::size_t{car} * blocks::car_size);
        CarDrawItem item;
        read_draw_item(item, block, places[k], models->all(), marks_level_step);
        share_marks_car(*settings, k, item);
    }
    settings->set_u32(ms::running_switch, 1);
    return ok();
}

}  // namespace zelk::drive
