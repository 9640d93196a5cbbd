#include "screens/carousel/carousel_place.hpp"

namespace zelk::screens {
namespace {

std::uint32_t carousel_fraction(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) * b) >> 32);
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::int32_t>> carousel_sides(std::uint32_t count, std::uint32_t position,
                                                                   std::uint32_t motion) {
    std::vector<std::pair<std::uint32_t, std::int32_t>> shown;
    if (count == 0) return shown;
    const std::uint32_t current = position == 0 ? count : position;
    const std::uint32_t middle = current % count;
    shown.emplace_back(current - 1, -1);
    shown.emplace_back(middle, 0);
    shown.emplace_back((middle + 1) % count, 1);
    if (motion != 0) shown.emplace_back((middle + 2) % count, 2);
    return shown;
}

std::uint16_t carousel_turn(std::uint32_t race_counter) {
    return static_cast<std::uint16_t>(race_counter * 8);
}

std::uint32_t model_slot_of(const scene::ObjectTables::SlotWords& kinds, std::uint32_t kind) {
    for (std::uint32_t n = 0; n < kinds.size(); ++n)
        if (kinds[n] == kind) return n + 1;
    return 0;
}

Status place_carousel_car(CarouselScene& scene, std::uint32_t entry, std::int32_t side) {
    if (entry >= 256) return Error::bad_input(std::string(entry_past_table));
    std::int32_t depth = 0, height = 0, x = 0, kind = 0;
    {
        const auto carousel = scene.carousel.read();
        const auto motion = static_cast<std::uint32_t>(carousel->record.further[scene::carousel_motion]);
        const auto step = static_cast<std::uint32_t>(carousel->record.placement[scene::carousel_depth_step]);
        depth = carousel->record.placement[scene::carousel_depth];
        if (side == 1) depth -= static_cast<std::int32_t>(carousel_fraction(step, motion));
        if (side == 0) depth -= static_cast<std::int32_t>(carousel_fraction(step, ~motion));
        kind = static_cast<std::int32_t>(carousel->record.entries[entry]);
        height = carousel->record.placement[scene::carousel_height];
        const auto spacing = static_cast<std::uint32_t>(carousel->record.placement[scene::carousel_spacing]);
        x = static_cast<std::int32_t>(carousel_fraction(spacing, ~motion) +
                                      spacing * static_cast<std::uint32_t>(side - 1));
    }
    std::int32_t scale = 0, second_angle = 0;
    const bool placed_kind = kind >= static_cast<std::int32_t>(menu::first_placed_kind);
    if (placed_kind) {
        if (kind > static_cast<std::int32_t>(menu::last_place_record)) return Error::bad_input(std::string(kind_past_records));
        if (kind > static_cast<std::int32_t>(menu::last_placed_kind)) return Error::bad_input(std::string(kind_past_places));
        const menu::KindPlace place = (*scene.own_places.read())[kind - menu::first_placed_kind];
        scale = place.scale;
        height = place.height;
        second_angle = place.second_angle;
    }
    {
        auto picture = scene.models.picture.write();
        picture->x = x;
        picture->height = height;
        picture->depth = depth;
        if (placed_kind) picture->scale = scale;
        picture->second_angle = static_cast<std::uint16_t>(second_angle);
        picture->turn_angle = carousel_turn(scene.race_counter);
        picture->carousel_word = 0;
        picture->model_slot = model_slot_of(scene.model_kinds, static_cast<std::uint32_t>(kind));
    }
    scene.carousel.write()->record.last_kind = kind;
    return scene.draw_picture();
}

Status draw_carousel(CarouselScene& scene, std::int32_t side) {
    scene.models.carousel_word = 0;
    std::uint32_t count = 0, position = 0, motion = 0;
    {
        const auto carousel = scene.carousel.read();
        count = carousel->record.count;
        position = static_cast<std::uint32_t>(carousel->record.further[scene::carousel_position]);
        motion = static_cast<std::uint32_t>(carousel->record.further[scene::carousel_motion]);
    }
    if (count == 1) return place_carousel_car(scene, 0, side);
    for (const auto& [entry, at] : carousel_sides(count, position, motion)) ZELK_TRY(place_carousel_car(scene, entry, at));
    return ok();
}

Status draw_shown_car(CarouselScene& scene, std::uint32_t shown) {
    if (shown >= 256) return Error::bad_input(std::string(shown_past_kinds));
    std::uint32_t kind = 0;
    std::int32_t depth = 0;
    {
        auto carousel = scene.carousel.write();
        kind = carousel->record.entries[shown];
        depth = carousel->record.placement[scene::carousel_depth];
        carousel->record.last_kind = static_cast<std::int32_t>(kind);
    }
    {
        auto picture = scene.models.picture.write();
        picture->turn_angle = carousel_turn(scene.race_counter);
        picture->depth = depth;
        picture->model_slot = model_slot_of(scene.model_kinds, kind);
    }
    return scene.draw_picture();
}

}  // namespace zelk::screens
