// The carousel's cars placed for drawing: the current car in the middle, its neighbours beside
// it and, while the carousel turns, the next one sliding in; each car's position, height, depth,
// angles and model slot written into the scene's picture record, then drawn by the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "menu_state/lists_store.hpp"
#include "menu_state/stores.hpp"
#include "scene/loading/carousel.hpp"
#include "zelk/core/scene/menu_models.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/scene/object_tables.hpp"

namespace zelk::screens {

inline constexpr std::string_view entry_past_table = "a carousel entry past the table";
inline constexpr std::string_view kind_past_records = "a kind past the records of the kinds' own places";
inline constexpr std::string_view kind_past_places = "a kind past the 73 own places";
inline constexpr std::string_view shown_past_kinds = "a car shown past the carousel's kinds";

// What placing reads and writes: the carousel, the kinds' own places, the scene's model records
// and loaded object numbers, the counter the cars turn by, and the picture that draws the record.
struct CarouselScene {
    InlineSection<menu::CarouselStore>& carousel;
    InlineSection<menu::KindPlaces>& own_places;
    scene::MenuModels& models;
    const scene::ObjectTables::SlotWords& model_kinds;
    std::uint32_t race_counter = 0;
    std::function<Status()> draw_picture;
};

// The entries shown and their sides for a carousel of `count` entries at `position` (1-based, 0
// the last): -1, 0, 1, and 2 while the motion is not 0.
std::vector<std::pair<std::uint32_t, std::int32_t>> carousel_sides(std::uint32_t count, std::uint32_t position,
                                                                   std::uint32_t motion);

// The turn angle of a counter: eight steps a count, 65,536 a turn.
std::uint16_t carousel_turn(std::uint32_t race_counter);

// The model slot of an object number: its 1-based place among the loaded objects, 0 if absent.
std::uint32_t model_slot_of(const scene::ObjectTables::SlotWords& kinds, std::uint32_t kind);

Status place_carousel_car(CarouselScene& scene, std::uint32_t entry, std::int32_t side);
// Clears the scene's carousel word and draws the shown cars; a carousel of one car stands at the
// given side, one of none draws nothing. The picture record is left where the last car drawn stands
// once the carousel is at rest (a turn under way ended), whatever point of the turn the frame is at.
Status draw_carousel(CarouselScene& scene, std::int32_t side);
// The carousel's entry `shown` turning where the picture record last placed a car: after a carousel
// frame, where that carousel's right-hand car stands at rest.
Status draw_shown_car(CarouselScene& scene, std::uint32_t shown);

}  // namespace zelk::screens
