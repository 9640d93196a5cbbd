// One car of a view drawn as its body object and up to four wheel objects: before the objects
// are drawn, the car's shine, the parts it shows (from the parts it still has, its damage and its
// draw flags), its damaged part and shade, its light, its matrices and its own table of face
// switches (wheel blur, needle digit, number, gauge and dashboard faces) are set up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "scene/drawing/car_setup.hpp"
#include "scene/drawing/described_objects.hpp"

namespace zelk::scene {

inline constexpr std::string_view drawn_car_without_block = "the drawn car without its block";
inline constexpr std::string_view number_name_past = "a car kind's number texture name past the table";
inline constexpr std::string_view model_record_refused = "a model's record";

// What car drawing reads of a car's snapshot.
struct CarSnapshotFields {
    std::array<std::int32_t, 3> position{};
    std::uint32_t parts_present = 0;
    std::uint32_t car_kind = 0;
    std::uint32_t light_colour = 0;
    std::uint32_t start_slot_value = 0;
    float drive_speed_a = 0.0f, drive_speed_b = 0.0f;
    float electrics_damage = 0.0f;
    std::uint32_t surface_noise_b = 0;
};

// car_draw_flags bits.
inline constexpr std::uint32_t flag_allowed_a = 1, flag_allowed_b = 2, flag_no_damage = 4, flag_full_shade = 8;

struct CarDrawInputs {
    std::uint32_t current_car = 0;
    std::span<const CarSnapshotFields> snapshots;  // eight
    std::span<const std::uint8_t> parts_records;   // eight of 480 bytes
    std::uint32_t draw_flags = 0;
    std::uint32_t damage = 0;          // car_damage
    std::int32_t shine_distance = 0;   // the race settings'
    std::uint32_t gauge_word = 0;      // the race settings'
    std::uint32_t car_shine_level = 0; // the view work block's
    std::span<const std::uint32_t> store_words;  // the blocks store: number texture names, gauge words
    float damage_low = 0.0f, damage_high = 1.0f, electrics_limit = 100.0f;
    x87::Matrix4 pose;  // P when no pose table is given
    std::span<const PoseEntry> poses;  // the pose table; P = pose_turns(poses, pose_index)
    std::int32_t pose_index = 0;       // the plain slot's
    race::AngleUnit angle_unit = race::angle_unit(race::CameraConstants{});  // the camera constants' unit
    std::span<const float> sine_table;  // the engine tables' sine entries; empty: no light direction
    x87::Matrix4 view;  // the view matrix
    std::optional<std::uint32_t> view_car;  // the car the slot's view follows
    std::uint32_t own_view_word = 0;
};

// The shine strength for the race settings' shine distance word.
std::uint32_t car_shine(std::int32_t shine_distance, std::uint32_t shine_level);

// The car's face switch table.
Result<std::array<std::uint32_t, 64>> car_face_switches(const CarDrawInputs& in, const CarSnapshotFields& snapshot,
                                                        std::span<const std::uint8_t> parts);

// The shown and allowed parts, the pairs, the damaged part and its shade, and the damage's shine.
Status car_part_rules(ObjectDraw& draw, const CarDrawInputs& in, const CarSnapshotFields& snapshot);

// Whether the depth under a car is cleared before it is drawn: when the flag is set or its
// snapshot's surface noise word is non-zero, else when the plain slot's depth-clear word is.
bool car_needs_depth_clear(bool flag, const CarSnapshotFields& snapshot, std::uint32_t depth_clear_word);

// Draws car `in.current_car`: its body, then its wheels while the damage is below 0x3C0000.
Status car_draw(ObjectDraw& draw, const CarDrawInputs& in);

}  // namespace zelk::scene
