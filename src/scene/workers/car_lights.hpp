// The cars a view draws from outside put into its depth list at their depth, each with its light
// flares: the two headlights of the headlight mode, or up to seventeen flares from the car
// model's light points where its part switches say the lights are there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene::workers {

inline constexpr std::string_view no_room_for_car_lights = "the depth list has no room for the cars' lights";
inline constexpr std::string_view no_room_for_flares = "the depth list has no room for a car's flares";
inline constexpr std::string_view depth_past_1000 = "a depth entry past the 0x1000";
inline constexpr std::string_view depth_past_table = "a depth entry past the table";
inline constexpr std::string_view state_bits_not_car = "a car's state bits not of a car block";
inline constexpr std::string_view light_byte_past = "a light byte past the part switches";
inline constexpr std::string_view light_record_past = "a light record past the 34 models'";
inline constexpr std::uint32_t flare_object = 57;
inline constexpr std::uint32_t first_light_object = 2752;
inline constexpr std::uint32_t model_count = 34;
inline constexpr std::size_t light_record_size = 308;

// The light record a car model reads (model 6 takes 11, 31 takes 30, 32 takes 31).
std::uint32_t light_record_of(std::uint32_t model);
// Whether a model's lights are drawn from its light points (models 0..22 and 33).
bool model_kind_check(std::uint32_t model);

// What this step reads of a car's snapshot.
struct CarLightSnapshot {
    std::array<std::int32_t, 3> position{};
    x87::Matrix4 matrix;
    std::int32_t model = 0;
    std::uint32_t light_word = 0;
    float light_distance = 0.0f;
};

// The flare tables: x, y, z, draw word, scale, object number of each flare.
struct FlareTables {
    std::array<std::array<std::uint32_t, 256>, 6> tables{};
    std::uint32_t count = 0;
};

// The object being placed while the lights are added: its position, rotated position and scale,
// the drawing mode and light kind, the current draw word, depth key and object number, and the
// kept light word of the car.
struct CarLightWork {
    std::array<std::int32_t, 3> position{};
    std::array<std::int32_t, 3> rotated{};
    float position_x = 0, position_y = 0;
    std::uint32_t scale = 0;
    std::int32_t drawing_mode = 0;
    std::uint8_t light_kind = 0;
    std::uint32_t draw_word = 0;
    std::uint32_t depth_key = 0;
    std::uint32_t object = 0;
    std::uint32_t kept_light_word = 0;
};

// The scene and race as the lights read them.
struct CarLightScene {
    bool lights_on = true;              // the light settings' car-lights switch byte
    std::uint32_t mode = 0;             // 8: headlight mode
    std::array<std::int32_t, 3> headlight{};
    std::uint32_t extra_lights = 0;
    float view_light_distance = 0.0f;
    x87::Matrix4 view_matrix;
    std::uint32_t race_cars = 0;
    std::array<std::uint32_t, 8> places{};  // the BlocksStore's car places (0 or 0xCB000000 | n)
    std::array<std::optional<CarLightSnapshot>, 8> snapshots{};
    std::array<std::array<std::uint8_t, 17>, 8> part_switches{};  // bytes 460..476 of the parts records
    std::span<const std::uint8_t> light_records;  // 34 records of 308 bytes
};

Status add_car_lights(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot);
// Up to two flares of light point `offset` of record `record` (a and b the flare objects, 0: none).
Status add_light_part(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot,
                      std::uint32_t car, std::uint32_t record, std::size_t offset, std::uint32_t a, std::uint32_t b);
// One flare at a point given relative to car k.
Status add_car_flare(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot,
                     std::uint32_t car, const std::array<std::int32_t, 3>& point);

}  // namespace zelk::scene::workers
