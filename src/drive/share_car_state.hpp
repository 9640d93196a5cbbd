// The pieces of the shared car state that the frame drawing reads instead of the car blocks: a
// car kind's file number, the viewed car's lamp figures in 16.16 and its lamp points in view
// space, the heat and engine damage levels, the window counts handed back to the car, and the
// answer whether the sound objects are shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t unset_window_count = 0x80000000;
inline constexpr std::string_view file_number_past = "a car file number above 0x21 (past g_lightRecords)";
inline constexpr std::string_view light_figure_leaves =
    "a light record figure whose times 65536 / 1000 leaves 32 bits";

// The car file number of a car kind (kinds held to 0..33).
std::uint32_t car_file_number(std::int32_t kind);
// A file number past 33 is refused.
Status check_file_number(std::uint32_t file);

// A light figure in thousandths as 16.16: f 65,536 / 1,000 truncated toward zero.
Result<std::int32_t> light_figure(std::int32_t thousandths);
// The six figures of a model (lamp pair 1 x, y, z, lamp pair 2 x, y, z, its words 16 to 21) in
// 16.16, the two y lowered by 45,875 (0.7).
Result<std::array<std::int32_t, 6>> lamp_figures(std::span<const std::int32_t, 6> words);
// The four lamp points (-x1, y1, z1), (x1, y1, z1), (-x2, y2, z2), (x2, y2, z2) turned by the
// car-to-view matrix in extended precision and rounded to integers in the active mode.
std::array<std::array<std::int32_t, 3>, 4> lamp_points(const std::array<std::int32_t, 6>& figures,
                                                       const x87::Matrix4& car_to_view);

// 0 for NaN or a value below 75; else (value - 75) / step as an integer in the active mode,
// held to 0..7.
std::uint32_t heat_level(float value, float step);

// Each unset count takes the next set count after it, wrapping; all unset stay unset.
std::array<std::uint32_t, 6> fill_window_counts(const std::array<std::uint32_t, 6>& counts);

struct SoundObjectsAnswer {
    bool shown = false;
    bool count_present = false;
    std::uint32_t count = 0;
};
// File 33 never shows them; otherwise the viewed car's sound count (0 with the sound off),
// shown above 9.
SoundObjectsAnswer share_all_cars(std::uint32_t file, std::uint32_t sound_count, bool sound_off);

}  // namespace zelk::drive
