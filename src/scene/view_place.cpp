/*
 * Works out where a view sits on the screen and how it projects, and keeps the result in the view
 * cell of a plain slot. set_view_size stores a size, origin and scale word, then calls
 * scale_mirror_place, which reads them back and fills in the clip rectangle, centre, scales and
 * float copies. Those three must therefore be in the cell before scaling. The place is handled as
 * a copy, so a change counts only once store_place has written it.
 */
#include "scene/view_place.hpp"

#include <algorithm>
#include <cstring>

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

ViewPlace place_of(race::PlainSlot& slot) {
    ViewPlace place;
    auto cell = slot.read<race::PlainCell::ViewCell>();
    std::memcpy(&place, cell->data(), sizeof place);
    return place;
}

void store_place(race::PlainSlot& slot, const ViewPlace& place) {
    auto cell = slot.write<race::PlainCell::ViewCell>();
    std::memcpy(cell->data(), &place, sizeof place);
}

std::uint32_t projection_width(std::uint32_t screen_width, std::uint32_t screen_height) {
    // The product is taken in 64 bits so that a large height cannot overflow. A 1920 x 1080 screen
    // gives 1440, while 1280 x 1024 allows 1365 and keeps its 1280.
    const std::uint64_t four_thirds = std::uint64_t{screen_height} * 4 / 3;
    return screen_width < four_thirds ? screen_width : static_cast<std::uint32_t>(four_thirds);
}

std::int32_t depth_percent(std::int32_t percent_word) {
    // A word of 3 gives 97, 25 gives 90 and -4 gives 100.
    return 100 - std::clamp(percent_word, 0, 10);
}

void scale_mirror_place(const MirrorInputs& in, race::PlainSlot& slot) {
    using x87::Value;
    ViewPlace place = place_of(slot);
    const auto g = static_cast<std::int32_t>(place.width), h = static_cast<std::int32_t>(place.height);
    const std::int32_t l = place.origin_x, m = place.origin_y, v = place.scale_word;
    std::array<std::int32_t, 4> clip{};
    if (in.clip_origin) clip = {0, h, 0, g};
    else clip = {-m, h - m, -l, g - l};

    const std::uint32_t w = projection_width(in.screen_width, in.screen_height);
    // With the scale word at 256 the last two factors come to about 1/640, so a width of 1440 and
    // a view scale of 1 give about 2.25.
    const float scale = (((Value(in.view_scale) * Value(w)) * Value(v)) * Value(g_factor)).f32();
    const float m_value = (Value(in.constants->at(depth_scale_byte)) * Value(depth_percent(in.percent_word))).f32();
    // The shift is done unsigned so that high bits drop out instead of overflowing a signed value.
    const auto depth = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.depth_word) << 21);
    const float o = (Value(depth) / Value(m_value)).f32();
    const auto [p, q, z] = in.factors;
    const std::int32_t first = (((Value(o) * Value(q)) / Value(p)) / Value(in.constants->at(unit_byte))).i32();
    const std::int32_t second = (Value(o) * Value(z)).i32();

    place.shift_words = {in.depth_word * 32, in.depth_word * 32};
    place.centre_x = g >> 1, place.centre_y = h >> 1;
    place.clip = clip;
    place.g = scale;
    place.o = o;
    place.inverse_o = (Value(1.0) / Value(o)).f32();
    place.integers = {first, second};
    place.origin_x_f = as_float(l), place.origin_y_f = as_float(m);
    for (std::size_t i = 0; i < 4; ++i) place.clip_f[i] = as_float(clip[i]);
    place.centre_x_f = as_float(place.centre_x), place.centre_y_f = as_float(place.centre_y);
    store_place(slot, place);
}

void set_view_size(const ViewSize& size, const MirrorInputs& inputs, race::PlainSlot& slot) {
    std::uint32_t width = inputs.screen_width, height = inputs.screen_height;
    std::int32_t origin_x = 0;
    if (size.fixed_size) {
        if (size.wide || size.mode_word == 2) width = 800, height = 600;
        else width = 720, height = 540, origin_x = 80;
    }
    ViewPlace place = place_of(slot);
    place.width = width, place.height = height;
    place.origin_x = origin_x, place.origin_y = 0;
    place.scale_word = 256;
    store_place(slot, place);
    // The projection still scales by the screen size in the inputs, even when the view was given a
    // fixed size.
    scale_mirror_place(inputs, slot);
}

}  // namespace zelk::scene
