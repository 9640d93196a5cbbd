// The pen of the HUD record and the pieces' common ground: every HUD piece sets the pen (texture
// kind, colour, alpha, corners and texel corners) and adds the pen's quad to the HUD batch, or
// writes a polygon into the vertex scratch itself and adds that.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "hud/batch/batch.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/course_lists.hpp"
#include "zelk/base/memory/hud_record.hpp"

namespace zelk::hud {

inline constexpr std::string_view sprite_past_table = "a HUD sprite's rectangle past the rectangle table";

inline constexpr std::int32_t white = -1;
inline constexpr std::int32_t black = 0;
inline constexpr std::int32_t hud_sheet = 192;  // the HUD sheet's texture kind
inline constexpr std::int32_t solid_u = 248, solid_v = 8;

// What a piece draws with: the current view's HUD values, the HUD record, the context and the
// stage bar the level load built (its total length, parts and the players' colour codes).
struct HudDraw {
    race::HudStateRecord& state;
    race::HudRecord& record;
    HudContext& context;
    const race::StageBar& bar;
};

// Rounds to the nearest integer, ties to even, held to the i32 range (not a number gives 0).
std::int32_t round_even(double value);

void set_pen_kind(race::HudRecord& record, std::int32_t kind);
void set_pen_colour(race::HudRecord& record, std::int32_t colour);
void set_pen_alpha(race::HudRecord& record, std::int32_t alpha);
void set_placement(race::HudRecord& record, std::uint32_t mode);           // the current mode only
void set_placement_both(race::HudRecord& record, std::uint32_t mode);      // the mode and its default
void restore_placement(race::HudRecord& record);                          // back to the default
// The pen's texel corners: top-left, top-right, bottom-right, bottom-left, in texels.
void set_pen_texels(race::HudRecord& record, std::int32_t u0, std::int32_t v0, std::int32_t u1, std::int32_t v1);
void set_solid_texel(race::HudRecord& record);

race::hud_record::SpriteRect sprite_rect(const race::HudRecord& record, std::uint32_t index);

// Adds the pen's quad from (x0, y0) to (x1, y1) with the pen's texels, colour and alpha.
Status add_pen_quad(HudDraw& draw, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// Writes the polygon's x, y, colour, specular and texels into the scratch (its z and rhw stay)
// and adds it to the batch.
Status add_scratch_polygon(HudDraw& draw, std::span<const draw_calls::ScreenVertex> vertices);

// A sprite at (x, y): its texels and its size, a negative width or height drawn by its
// absolute value (and mirrored by its texels).
Status draw_sprite(HudDraw& draw, std::uint32_t index, std::int32_t x, std::int32_t y);
// A sprite's texels at (x, y) drawn at the given size.
Status draw_sprite_sized(HudDraw& draw, const race::hud_record::SpriteRect& sprite, std::int32_t x, std::int32_t y,
                         std::int32_t w, std::int32_t h);

}  // namespace zelk::hud
