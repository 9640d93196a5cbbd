/*
 * Builds the starting contents of the HUD record: colours, sprite rectangles and drawing
 * constants, each at its place in the record. initial_sprites works out the rectangles, and
 * initial_hud_record packs them in with the rest through put, which writes a run of values from
 * one offset on. Each call returns a fresh record.
 */
#include "zelk/base/memory/hud_record.hpp"

#include <initializer_list>

namespace zelk::race {
namespace hud_record {

// Each index from 0 to 96 gets a rectangle of u, v, width and height, and none reaches past 256
// either way.
std::array<SpriteRect, sprite_count> initial_sprites() {
    std::array<SpriteRect, sprite_count> s{};
    s[0] = {173, 104, 82, 42};
    s[1] = {173, 148, 82, 42};
    for (int d = 0; d < 10; ++d) {
        // Two rows of five: d = 7 is column 2 of row 1, so u = 93 and v = 38.
        s[2 + d] = {1 + 46 * (d % 5), 1 + 37 * (d / 5), 44, 35};
        s[12 + d] = {1 + 21 * d, 75, 19, 15};
        s[24 + d] = {77 + 14 * d, 92, 12, 10};
    }
    s[22] = {211, 75, 8, 15};
    s[23] = {221, 75, 8, 15};
    s[34] = {217, 92, 12, 10};
    s[35] = {115, 104, 12, 10};
    s[36] = {129, 104, 6, 10};
    s[37] = {221, 195, 6, 10};
    for (int k = 0; k < 3; ++k) s[38 + k] = {231, 1 + 34 * k, 24, 32};
    for (int k = 0; k < 11; ++k) {
        s[41 + k] = {1, 92 + 15 * k, 36, 13};
        s[52 + k] = {39, 92 + 15 * k, 36, 13};
    }
    s[63] = {77, 103, 36, 13};
    for (int g = 0; g < 9; ++g) s[64 + g] = {77 + 32 * (g % 3), 119 + 46 * (g / 3), 30, 44};
    s[73] = {173, 195, 46, 60};
    s[74] = {221, 221, 24, 34};
    s[75] = {252, 202, 3, 53};
    const SpriteRect signs[8] = {{1, 1, 32, 58},   {35, 1, 34, 58},  {71, 1, 45, 58},  {118, 1, 54, 58},
                                 {174, 1, 56, 58}, {1, 61, 51, 58},  {54, 61, 50, 58}, {106, 61, 53, 58}};
    for (int k = 0; k < 8; ++k) {
        s[76 + k] = signs[k];
        // A mirrored sign starts at its right edge and runs back: the first, 1, 1, 32, 58, becomes
        // 33, 1, -32, 58.
        s[84 + k] = {signs[k].u + signs[k].w, signs[k].v, -signs[k].w, 58};  // mirrored
    }
    s[92] = {237, 17, 18, 32};
    s[93] = {241, 1, 14, 14};
    s[94] = {0, 127, 128, 128};
    s[95] = {130, 127, 126, 128};
    s[96] = {0, 0, 128, 128};
    return s;
}

}  // namespace hud_record

namespace {

// T fixes both the stored type and the step from one value to the next, so callers name it:
// put<float> stores 46 as a float, not as an integer.
template <typename T>
void put(HudRecord& record, std::size_t at, std::initializer_list<T> values) {
    for (const T value : values) {
        record.store(at, value);
        at += sizeof(T);
    }
}

}  // namespace

HudRecord initial_hud_record() {
    using namespace hud_record;
    HudRecord r;
    put<std::uint32_t>(r, car_colours,
                       {0xFFFFFF, 0xFF0300, 0xFF8D00, 0xF0FF00, 0x00CA1B, 0x2700FF, 0x21DCDE, 0x8B00FF});
    // These repeat the widths of the eight signs in initial_sprites, in the same order, so the two
    // lists must change together.
    put<std::int32_t>(r, sign_widths, {32, 34, 45, 54, 56, 51, 50, 53});
    const auto rects = initial_sprites();
    for (std::uint32_t i = 0; i < sprite_count; ++i)
        put<std::int32_t>(r, sprites + i * sprite_size, {rects[i].u, rects[i].v, rects[i].w, rects[i].h});
    put<std::uint32_t>(r, stage_bar_colours, {0x212463, 0xE12626, 0x32A126, 0x227EDC});
    put<float>(r, disc_lower, {46, 0.75f, 727, 526});
    put<float>(r, disc_left, {46, 0.75f, 326, 526});
    put<float>(r, disc_right, {46, 0.75f, 727, 526});
    put<float>(r, disc_view, {62, 0.75f, 706, 504});
    put<float>(r, needle_shape, {2.5f, 13.5f, -2.5f, -41.5f});
    put<float>(r, gauge_upper, {72, 210, 226, 0.75f});
    put<std::int32_t>(r, pen_alpha, {192});
    // The offset is that of the first value only; 600 goes into the word after it.
    put<float>(r, reference_width, {800, 600});
    put<float>(r, map_centre, {706, 504});
    put<float>(r, bar_length, {550, 119});
    put<float>(r, gauge_constants, {253.5f, 242.5f, 96, 503});
    put<float>(r, pen_z, {0.01f, 1.0f});
    put<float>(r, texel_divisors, {256, 65536});
    put<float>(r, map_constants, {48, 128});
    put<float>(r, map_car_factors, {1024, static_cast<float>(0.6366197723675814)});  // 2 / pi
    put<std::int32_t>(r, batch_kind, {-1});
    put<float>(r, map_car_scale, {0.75f, 62});
    put<float>(r, icon_scales, {1.0f, 0.75f, 1.0f});
    put<float>(r, disc_upper, {46, 0.75f, 727, 211, 227});
    put<float>(r, gauge_view, {96, 503, 1.0f});
    put<float>(r, gauge_lower, {72, 525, 0.75f});
    put<float>(r, gauge_left, {72, 525, 0.75f});
    put<float>(r, gauge_right, {473, 525, 0.75f});
    return r;
}

}  // namespace zelk::race
