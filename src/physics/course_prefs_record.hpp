// The course preferences' record (the Session's SceneVars block): 8,300 bytes of settings for
// drawing and dressing a stage, in the same layout as the stage's preferences files. The field
// table names each field, its byte place and its word count. The record lives here, with the
// lowest code that reads it (the cars' light levels); the preferences step is scene/course.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/blocks.hpp"

namespace zelk::race::prefs {
struct PrefsField {
    std::string_view name;
    std::uint32_t at;     // byte place in the record
    std::uint32_t words;  // 32-bit words
};

// The field table, in record order.
#define ZELK_PREFS_FIELDS(X)                                                                          \
    X(prefs_head, 0, 64) X(texture_kinds, 256, 256) X(slot_kind_defaults, 1280, 56)                 \
    X(fixed_kinds, 1504, 8) X(dark_colour, 1536, 3) X(lit_colour, 1548, 3) X(fog_colour, 1560, 3)   \
    X(reserved_624, 1572, 3) X(light_level, 1584, 1) X(light_strength_kept, 1588, 1)                \
    X(reserved_638, 1592, 5) X(scene_size_a, 1612, 1) X(scene_size_b, 1616, 1) X(fog_low, 1620, 1)  \
    X(fog_end, 1624, 1) X(fog_near, 1628, 1) X(reserved_660, 1632, 1) X(sky_height, 1636, 1)        \
    X(lit_b, 1640, 1) X(fog_high, 1644, 1) X(shine_from, 1648, 1) X(shadow_alpha, 1652, 1)          \
    X(flat_depth, 1656, 1) X(shown, 1660, 1) X(sky_turn, 1664, 1) X(sun_turn, 1668, 1)              \
    X(sun_height, 1672, 1) X(reserved_68c, 1676, 1) X(precipitation_range, 1680, 2)                 \
    X(noise_pick, 1688, 1) X(refresh_flags_b, 1692, 1) X(refresh_flags_a, 1696, 1)                  \
    X(fog_start, 1700, 1) X(light_strength, 1704, 1) X(fog_far, 1708, 1) X(reserved_6b0, 1712, 7)   \
    X(cdat_number, 1740, 1) X(face_places, 1744, 562) X(face_speeds, 3992, 576)                     \
    X(lamp_table_a, 6296, 3) X(lamp_table_b, 6308, 3) X(car_light_table, 6320, 3)                   \
    X(lamp_table_c, 6332, 1) X(glare_bytes, 6336, 2) X(picture_lists_a, 6344, 64)                   \
    X(picture_lists_b, 6600, 64) X(picture_lists_c, 6856, 64) X(grid_reach, 7112, 1)                \
    X(object_tints, 7116, 256) X(nearer, 8140, 1) X(draw_distance_level, 8144, 1)                   \
    X(reach_by_level, 8148, 5) X(fog_end_by_level, 8168, 5) X(fog_start_by_level, 8188, 5)          \
    X(fog_low_by_level, 8208, 5) X(fog_high_by_level, 8228, 5) X(nearer_by_level, 8248, 5)          \
    X(mud_colour, 8268, 3) X(shine_scale, 8280, 1) X(surface_floor, 8284, 1)                        \
    X(reserved_2060, 8288, 1) X(surface_scale, 8292, 2)

#define ZELK_PREFS_ROW(name, at, words) PrefsField{#name, at, words},
inline constexpr std::array field_table{ZELK_PREFS_FIELDS(ZELK_PREFS_ROW)};
#undef ZELK_PREFS_ROW

// Each field's byte place, by name.
#define ZELK_PREFS_PLACE(name, at, words) inline constexpr std::size_t name = at;
ZELK_PREFS_FIELDS(ZELK_PREFS_PLACE)
#undef ZELK_PREFS_PLACE

// The level's textures take their tone from the two scene sizes: brightness and saturation
// (256: unchanged), which the scene objects' load sets back to 256.
inline constexpr std::size_t tone_brightness = scene_size_a;
inline constexpr std::size_t tone_saturation = scene_size_b;

inline constexpr std::size_t record_size = 8300;
static_assert(blocks::SceneVars::size == record_size);
static_assert(field_table.size() == 62);

constexpr std::size_t table_bytes() {
    std::size_t bytes = 0;
    for (const PrefsField& field : field_table) bytes += field.words * 4;
    return bytes;
}
constexpr bool table_in_order() {
    std::size_t at = 0;
    for (const PrefsField& field : field_table) {
        if (field.at != at) return false;
        at += field.words * 4;
    }
    return true;
}
static_assert(table_in_order());

}  // namespace zelk::race::prefs
