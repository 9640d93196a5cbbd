// The HUD record of the Session: the HUD polygon batch (vertices, triangle indices, counts and
// texture kind), the pen every HUD piece draws with, the placement modes, the 97 sprite
// rectangles of the HUD sheets and the fixed layout values of the HUD pieces. Its byte layout is
// the game's own; the fields are named by their offsets here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::race::hud_record {

inline constexpr std::size_t vertices = 0;  // 1,024 vertices of 32 bytes
inline constexpr std::size_t vertex_size = 32;
inline constexpr std::uint32_t vertex_room = 1024;
inline constexpr std::size_t indices = 32768;  // 1,536 u16
inline constexpr std::uint32_t index_room = 1536;
inline constexpr std::size_t car_colours = 35872 - 32;  // 8 u32 (35,840)
inline constexpr std::size_t sign_widths = 35872;       // 8 i32
inline constexpr std::size_t sprites = 35904;           // 97 rectangles: u, v, w, h (i32)
inline constexpr std::uint32_t sprite_count = 97;
inline constexpr std::size_t sprite_size = 16;
inline constexpr std::size_t stage_bar_colours = 37456;  // 4 u32
inline constexpr std::size_t disc_lower = 37472;         // 4 f32: radius, scale, centre x, centre y
inline constexpr std::size_t disc_left = 37488;
inline constexpr std::size_t disc_right = 37504;
inline constexpr std::size_t disc_view = 37520;
inline constexpr std::size_t needle_shape = 37536;  // 4 f32
inline constexpr std::size_t gauge_upper = 37552;   // 4 f32: x, y with the bar, y without, scale
inline constexpr std::size_t pen_texels = 37568;    // 4 x (u, v) i32 in 1/65,536 texels
inline constexpr std::size_t pen_alpha = 37600;     // i32 0..255
inline constexpr std::size_t pen_corners = 37604;   // 4 i32: x0, y0, x1, y1
inline constexpr std::size_t pen_colour = 37620;    // u32, red, green, blue in the low 24 bits
inline constexpr std::size_t bar_previous_end = 37632;  // 2 f32
inline constexpr std::size_t reference_width = 37640;   // f32 800
inline constexpr std::size_t reference_height = 37644;  // f32 600
inline constexpr std::size_t map_centre = 37648;        // 2 f32
inline constexpr std::size_t map_position = 37656;      // 8 bytes
inline constexpr std::size_t times = 37672;             // 6 i32, hundredths of a second
inline constexpr std::size_t bar_length = 37720;        // f32
inline constexpr std::size_t bar_start = 37724;         // f32
inline constexpr std::size_t gauge_constants = 37728;   // 4 f32
inline constexpr std::size_t gauge_variant = 37744;     // i32
inline constexpr std::size_t pen_z = 37748;             // f32
inline constexpr std::size_t pen_rhw = 37752;           // f32
inline constexpr std::size_t texel_divisors = 37760;    // 2 f32
inline constexpr std::size_t map_constants = 37776;     // 2 f32
inline constexpr std::size_t map_car_factors = 37784;   // 2 f32: angle factor, radian factor
inline constexpr std::size_t pen_kind = 37792;          // i32
inline constexpr std::size_t batch_kind = 37796;        // i32, -1 none
inline constexpr std::size_t map_car_scale = 37808;     // f32
inline constexpr std::size_t map_radius = 37812;        // f32
inline constexpr std::size_t map_rotation = 37816;      // f32 radians
inline constexpr std::size_t icon_scale = 37824;        // f32
inline constexpr std::size_t icon_scales = 37836;       // 3 f32
inline constexpr std::size_t disc_upper = 37848;        // 5 f32
inline constexpr std::size_t gauge_view = 38176;        // 3 f32: x, y, scale
inline constexpr std::size_t gauge_lower = 38188;
inline constexpr std::size_t gauge_left = 38200;
inline constexpr std::size_t gauge_right = 38212;
inline constexpr std::size_t vertex_count = 38224;  // u32
inline constexpr std::size_t index_count = 38228;   // u32
inline constexpr std::size_t placement_mode = 38232;
inline constexpr std::size_t default_placement = 38236;
inline constexpr std::size_t gear_logged = 38240;  // byte
inline constexpr std::size_t size = 38248;
static_assert(car_colours == 35840);

struct SpriteRect {
    std::int32_t u = 0, v = 0, w = 0, h = 0;
    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// The 97 sprite rectangles as the Session starts them.
std::array<SpriteRect, sprite_count> initial_sprites();

}  // namespace zelk::race::hud_record

namespace zelk::race {
using HudRecord = Image<hud_record::size>;
// The record with its initial values.
HudRecord initial_hud_record();
}  // namespace zelk::race
