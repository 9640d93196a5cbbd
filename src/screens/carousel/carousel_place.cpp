/*
 * Turns the carousel's count, position and motion into a list of entries with sides, works out
 * where each stands, and writes that into the one picture record before the scene's callback draws
 * it. Because the record is shared, each car must be drawn before the next is placed. After the
 * last car the record is written once more without drawing, for the place at rest. Drawing a
 * single shown car builds on this: it sets only turn, depth and model slot and keeps whatever else
 * the record holds.
 */
#include "screens/carousel/carousel_place.hpp"

#include <optional>

namespace zelk::screens {
namespace {

// Takes b as a fraction of 2^32 and returns that share of a, rounded down: a = 1000 with b =
// 0x80000000 gives 500. The whole of a non-zero a is never reached: b = 0xFFFFFFFF gives 999.
std::uint32_t carousel_fraction(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) * b) >> 32);
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::int32_t>> carousel_sides(std::uint32_t count,
                                                                   std::uint32_t position,
                                                                   std::uint32_t motion) {
    std::vector<std::pair<std::uint32_t, std::int32_t>> shown;
    if (count == 0) return shown;
    // Position 0 becomes count first, as the subtraction below would otherwise wrap. With count 5,
    // position 0 gives entries 4, 0, 1 and, in motion, 2; position 3 gives 2, 3, 4 and 0.
    const std::uint32_t current = position == 0 ? count : position;
    const std::uint32_t middle = current % count;
    shown.emplace_back(current - 1, -1);
    shown.emplace_back(middle, 0);
    shown.emplace_back((middle + 1) % count, 1);
    if (motion != 0) shown.emplace_back((middle + 2) % count, 2);
    return shown;
}

std::uint16_t carousel_turn(std::uint32_t race_counter) {
    // The cut to 16 bits does the wrapping: 8,192 counts make 65,536, which is angle 0 again.
    return static_cast<std::uint16_t>(race_counter * 8);
}

std::uint32_t model_slot_of(const scene::ObjectTables::SlotWords& kinds, std::uint32_t kind) {
    // The lowest slot wins when a number is loaded twice.
    for (std::uint32_t n = 0; n < kinds.size(); ++n)
        if (kinds[n] == kind) return n + 1;
    return 0;
}

namespace {

// Where an entry stands at a side with the carousel's motion at `motion`, and the model's own
// scale, height and tilt when its kind has a place of its own.
struct CarouselCarPlace {
    std::int32_t x = 0, height = 0, depth = 0, kind = 0;
    std::optional<std::int32_t> scale;
    std::int32_t second_angle = 0;
};

Result<CarouselCarPlace> carousel_car_place(CarouselScene& scene, std::uint32_t entry, std::int32_t side,
                                            std::uint32_t motion) {
    if (entry >= 256) return Error::bad_input(std::string(entry_past_table));
    CarouselCarPlace place;
    {
        const auto carousel = scene.carousel.read();
        const auto step = static_cast<std::uint32_t>(carousel->record.placement[scene::carousel_depth_step]);
        place.depth = carousel->record.placement[scene::carousel_depth];
        // With a step of 1000 at rest, side 0 has 999 taken off its depth and side 1 nothing. As
        // the motion grows the two trade, so the car coming to the middle gains the offset that
        // the old one gives up.
        if (side == 1) place.depth -= static_cast<std::int32_t>(carousel_fraction(step, motion));
        if (side == 0) place.depth -= static_cast<std::int32_t>(carousel_fraction(step, ~motion));
        place.kind = static_cast<std::int32_t>(carousel->record.entries[entry]);
        place.height = carousel->record.placement[scene::carousel_height];
        const auto spacing = static_cast<std::uint32_t>(carousel->record.placement[scene::carousel_spacing]);
        // With a spacing of 1000 and motion 0, sides -1, 0, 1 and 2 stand at -1001, -1, 999 and
        // 1999; at motion 0x80000000 each is 500 lower. For sides below 1 the unsigned product
        // wraps, and the cast brings the negative x back.
        place.x = static_cast<std::int32_t>(carousel_fraction(spacing, ~motion) +
                                            spacing * static_cast<std::uint32_t>(side - 1));
    }
    // These kinds replace the carousel's height and bring their own scale and second angle, but
    // keep its x and depth. Both upper bounds must hold before the kind, less the first placed
    // one, indexes the places.
    if (place.kind >= static_cast<std::int32_t>(menu::first_placed_kind)) {
        if (place.kind > static_cast<std::int32_t>(menu::last_place_record))
            return Error::bad_input(std::string(kind_past_records));
        if (place.kind > static_cast<std::int32_t>(menu::last_placed_kind))
            return Error::bad_input(std::string(kind_past_places));
        const menu::KindPlace own = (*scene.own_places.read())[place.kind - menu::first_placed_kind];
        place.scale = own.scale;
        place.height = own.height;
        place.second_angle = own.second_angle;
    }
    return place;
}

void put_carousel_place(CarouselScene& scene, const CarouselCarPlace& place) {
    auto picture = scene.models.picture.write();
    picture->x = place.x;
    picture->height = place.height;
    picture->depth = place.depth;
    // A kind without its own place leaves the record's scale as it was, while the second angle is
    // always written, as 0 for such a kind.
    if (place.scale) picture->scale = *place.scale;
    picture->second_angle = static_cast<std::uint16_t>(place.second_angle);
    picture->turn_angle = carousel_turn(scene.race_counter);
    picture->carousel_word = 0;
    picture->model_slot = model_slot_of(scene.model_kinds, static_cast<std::uint32_t>(place.kind));
}

// The entries a frame of the carousel draws and their sides, in the order it draws them.
std::vector<std::pair<std::uint32_t, std::int32_t>> carousel_drawn_sides(std::uint32_t count,
                                                                         std::uint32_t position,
                                                                         std::uint32_t motion,
                                                                         std::int32_t side) {
    // The general list would name entry 0 three times here, once for each side.
    if (count == 1) return {{0, side}};
    return carousel_sides(count, position, motion);
}

}  // namespace

Status place_carousel_car(CarouselScene& scene, std::uint32_t entry, std::int32_t side) {
    const auto motion =
        static_cast<std::uint32_t>(scene.carousel.read()->record.further[scene::carousel_motion]);
    const CarouselCarPlace place = ZELK_TRY(carousel_car_place(scene, entry, side, motion));
    put_carousel_place(scene, place);
    // Set only once the place is worked out, so a refused entry leaves the last kind alone.
    scene.carousel.write()->record.last_kind = place.kind;
    return scene.draw_picture();
}

Status draw_carousel(CarouselScene& scene, std::int32_t side) {
    scene.models.carousel_word = 0;
    std::uint32_t count = 0, position = 0, motion = 0;
    bool turning_on = false;
    {
        // The values are copied out so that the handle is gone before the loop, whose calls open
        // the same carousel for reading and writing.
        const auto carousel = scene.carousel.read();
        count = carousel->record.count;
        position = static_cast<std::uint32_t>(carousel->record.further[scene::carousel_position]);
        motion = static_cast<std::uint32_t>(carousel->record.further[scene::carousel_motion]);
        turning_on = carousel->state != 0 && carousel->state != 2;
    }
    if (count == 0) return ok();
    for (const auto& [entry, at] : carousel_drawn_sides(count, position, motion, side))
        ZELK_TRY(place_carousel_car(scene, entry, at));
    // The model a screen draws alone after the carousel (the car figures screen's car, a menu's
    // model) stands where the carousel left the picture record: that is where its last car stands
    // at rest, after the turn under way (forward onto the next entry, or back), so that it does not
    // depend on how far the turn had got in the last frame before the screen was left.
    const std::uint32_t rested = turning_on ? (position + 1 >= count ? 0 : position + 1) : position;
    // With count 5 and position 4, a forward turn rests at 0 and the last pair is entry 1 at side
    // 1, the same entry the turn was drawing at side 2. The pair is copied because the list is a
    // temporary; it is never empty, as count is not 0 here.
    const auto [entry, at] = carousel_drawn_sides(count, rested, 0, side).back();
    put_carousel_place(scene, ZELK_TRY(carousel_car_place(scene, entry, at, 0)));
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
        // The plain depth is what side 1 has at motion 0, so it agrees with the resting place that
        // a carousel frame leaves.
        picture->depth = depth;
        picture->model_slot = model_slot_of(scene.model_kinds, kind);
    }
    return scene.draw_picture();
}

}  // namespace zelk::screens
