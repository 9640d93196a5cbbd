#include "drive/share_car_state.hpp"

#include <algorithm>
#include <cmath>

#include "scene/rotate_point_ext.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::drive {

std::uint32_t car_file_number(std::int32_t kind) {
    const auto k = static_cast<std::uint32_t>(std::clamp(kind, 0, 33));
    switch (k) {
        case 6: return 11;
        case 31: return 30;
        case 32: return 31;
        default: return k;
    }
}

Status check_file_number(std::uint32_t file) {
    if (file > 33) return Error::bad_input(std::string(file_number_past));
    return ok();
}

Result<std::int32_t> light_figure(std::int32_t thousandths) {
    const std::int64_t scaled = std::int64_t{thousandths} * 65536 / 1000;
    if (scaled < INT32_MIN || scaled > INT32_MAX) return Error::bad_input(std::string(light_figure_leaves));
    return static_cast<std::int32_t>(scaled);
}

Result<std::array<std::int32_t, 6>> lamp_figures(std::span<const std::int32_t, 6> words) {
    std::array<std::int32_t, 6> out{};
    for (std::size_t k = 0; k < 6; ++k) out[k] = ZELK_TRY(light_figure(words[k]));
    for (std::size_t k : {1u, 4u}) out[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(out[k]) - 45875u);
    return out;
}

std::array<std::array<std::int32_t, 3>, 4> lamp_points(const std::array<std::int32_t, 6>& f, const x87::Matrix4& car_to_view) {
    const std::array<std::array<std::int32_t, 3>, 4> points{{{-f[0], f[1], f[2]}, {f[0], f[1], f[2]}, {-f[3], f[4], f[5]}, {f[3], f[4], f[5]}}};
    const std::span<const float, 15> matrix(car_to_view.m.data(), 15);
    std::array<std::array<std::int32_t, 3>, 4> out{};
    for (std::size_t p = 0; p < 4; ++p) {
        x87::X87Extended in[3], turned[3];
        for (std::size_t k = 0; k < 3; ++k) x87::int_to_f80(in[k], points[p][k], false);
        scene::rotate_point_ext(turned, matrix, in);
        for (std::size_t k = 0; k < 3; ++k) out[p][k] = x87::f80_to_i32(turned[k]);
    }
    return out;
}

std::uint32_t heat_level(float value, float step) {
    if (std::isnan(value) || value < 75.0f) return 0;
    using x87::Value;
    const std::int32_t level = ((Value(value) - Value(75.0)) / Value(step)).i32();
    if (level == INT32_MIN) return 7;  // past the integer range
    return static_cast<std::uint32_t>(std::clamp(level, 0, 7));
}

std::array<std::uint32_t, 6> fill_window_counts(const std::array<std::uint32_t, 6>& counts) {
    std::array<std::uint32_t, 6> out = counts;
    for (std::size_t k = 0; k < 6; ++k) {
        if (counts[k] != unset_window_count) continue;
        for (std::size_t step = 1; step < 6; ++step) {
            const std::uint32_t next = counts[(k + step) % 6];
            if (next != unset_window_count) {
                out[k] = next;
                break;
            }
        }
    }
    return out;
}

SoundObjectsAnswer share_all_cars(std::uint32_t file, std::uint32_t sound_count, bool sound_off) {
    if (file == 33) return {};
    const std::uint32_t count = sound_off ? 0 : sound_count;
    return {count > 9, true, count};
}

}  // namespace zelk::drive
