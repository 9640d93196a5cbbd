// The race's objects as its views draw them, taken from where the level load left them: the scene
// owner's object tables and kinds, the session's object faces, points and face addresses, the
// texture infos' kind records, the colour ramps as the light table, the car model records and
// the course's dark and lit colours. Copies of what the views read each frame are taken once, as
// the race starts, so that the views read them without the session's borrows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "owners/owners.hpp"
#include "race/frame_draw/view_cars.hpp"

namespace zelk::drive {

struct OwnedRaceObjects {
    std::vector<std::uint32_t> kinds;
    std::vector<std::uint32_t> face_addresses;
    std::vector<std::uint8_t> kind_records;  // the whole texture infos block
    std::vector<std::uint32_t> light_table;
    std::vector<std::uint8_t> car_models;    // 34 records of 308 bytes
    // The scene's point math tables, whose first table these are: no step of the level load
    // fills them, so every vertex count weighs 1.0 in a sort key. Each view's scene reads them here.
    std::array<float, 256> count_factors{};
    // The views' face switches for scenery: no step of the race sets a word, so every word is 0
    // and only faces whose switch value is 0 show (a car's objects read the car's own table).
    std::array<std::uint32_t, 64> face_switches{};
    std::unique_ptr<scene::ObjectScene> scene;
    std::unique_ptr<race::frame_draw::RaceObjects> objects;
    // The objects' memories are held while the race's views read them.
    std::optional<scene::ObjectMemoriesHold> memories_hold;
};

// The race's objects over the owners, as the level load left them.
std::unique_ptr<OwnedRaceObjects> owned_race_objects(Owners& owners);

}  // namespace zelk::drive
