#include "scene/view_place.hpp"

#include <algorithm>

#include "zelk/base/math/value.hpp"

namespace zelk::scene {
namespace {

constexpr std::size_t depth_scale_byte = PhysicsConstants::first_byte + 20;  // J, 0.01
constexpr std::size_t unit_byte = PhysicsConstants::first_byte + 120;         // R, 65,536.0
constexpr float g_factor = 0x1.99999ap-18f;                                   // 6.1035157e-6

float as_float(std::int64_t value) {
    return x87::Value(static_cast<double>(value)).f32();
}

}  // namespace

std::uint32_t projection_width(std::uint32_t screen_width, std::uint32_t screen_height) {
    const std::uint64_t four_thirds = std::uint64_t{screen_height} * 4 / 3;
    return screen_width < four_thirds ? screen_width : static_cast<std::uint32_t>(four_thirds);
}

std::int32_t depth_percent(std::int32_t percent_word) {
    return 100 - std::clamp(percent_word, 0, 10);
}

void scale_mirror_place(const MirrorInputs& in, InlineSection<ViewPlace>& place) {
    using x87::Value;
    std::int32_t g = 0, h = 0, l = 0, m = 0, v = 0;
    {
        auto read = place.read();
        g = static_cast<std::int32_t>(read->width), h = static_cast<std::int32_t>(read->height);
        l = read->origin_x, m = read->origin_y, v = read->scale_word;
    }
    std::array<std::int32_t, 4> clip{};
    if (in.clip_origin) clip = {0, h, 0, g};
    else clip = {-m, h - m, -l, g - l};

    const std::uint32_t w = projection_width(in.screen_width, in.screen_height);
    const float scale = (((Value(in.view_scale) * Value(w)) * Value(v)) * Value(g_factor)).f32();
    const float m_value = (Value(in.constants->at(depth_scale_byte)) * Value(depth_percent(in.percent_word))).f32();
    const auto depth = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.depth_word) << 21);
    const float o = (Value(depth) / Value(m_value)).f32();
    const auto [p, q, z] = in.factors;
    const std::int32_t first = (((Value(o) * Value(q)) / Value(p)) / Value(in.constants->at(unit_byte))).i32();
    const std::int32_t second = (Value(o) * Value(z)).i32();

    auto write = place.write();
    write->shift_words = {in.depth_word * 32, in.depth_word * 32};
    write->centre_x = g >> 1, write->centre_y = h >> 1;
    write->clip = clip;
    write->g = scale;
    write->o = o;
    write->inverse_o = (Value(1.0) / Value(o)).f32();
    write->integers = {first, second};
    write->origin_x_f = as_float(l), write->origin_y_f = as_float(m);
    for (std::size_t i = 0; i < 4; ++i) write->clip_f[i] = as_float(clip[i]);
    write->centre_x_f = as_float(write->centre_x), write->centre_y_f = as_float(write->centre_y);
}

void set_view_size(const ViewSize& size, const MirrorInputs& inputs, InlineSection<ViewPlace>& place) {
    std::uint32_t width = inputs.screen_width, height = inputs.screen_height;
    std::int32_t origin_x = 0;
    if (size.fixed_size) {
        if (size.wide || size.mode_word == 2) width = 800, height = 600;
        else width = 720, height = 540, origin_x = 80;
    }
    {
        auto write = place.write();
        write->width = width, write->height = height;
        write->origin_x = origin_x, write->origin_y = 0;
        write->scale_word = 256;
    }
    scale_mirror_place(inputs, place);
}

}  // namespace zelk::scene
