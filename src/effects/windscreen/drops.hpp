// The windscreen drops: up to 2,048 drops that gather on the glass of the car whose view is drawn,
// spawn on a 10 ms grid of the effects clock, drift with the car's motion, vanish off the edges,
// under the screen mask or under the sweeping shapes, and are drawn as six-point outlines into the
// drops batch, 64 to a batch. Every step rounds in the thread's mode; the spawning toward zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/windscreen/shadow_view.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

inline constexpr std::string_view drop_kind_past = "a live windscreen drop of a kind past 7";
inline constexpr std::string_view drop_cursor_off = "a windscreen drop cursor off the items";

// A drop's slot among the drops' records: its 12 words (live, kind, three spare, x, y, vx, vy,
// three spare).
namespace drop_word {
inline constexpr std::size_t live = 0, kind = 1, x = 5, y = 6, vx = 7, vy = 8, words = 12;
}
std::uint32_t* drop_slot(marks::Drops& drops, std::size_t n);

// The last spawn times of the drops and of the flakes: one value each for the process, 0 at start.
std::uint32_t& last_drop_spawn_time();
std::uint32_t& last_flake_spawn_time();

// The spawn grid: Ok(true) when a spawn is due at `now` (the time kept then), else false.
bool spawn_due(std::uint32_t& last, std::uint32_t now);

Status windscreen_drops_frame(const ShadowView& view, marks::MarksBlock& block);
Status windscreen_drops_spawn(marks::MarksBlock& block);
Status new_windscreen_drop(marks::MarksBlock& block);
// b sin(a) + d (cos(a) (-(b c))), as f32.
float spawn_amount(double a, double b, double c, double d);
// The drops' first n of the batch, four triangles each, noted as fans of three.
Status draw_drop_batch(draw_calls::DrawRecorder& recorder, marks::MarksBlock& block, std::uint32_t n);
Status sweep_drops(marks::MarksBlock& block);

// What a spawn amount makes: nothing below its threshold (the comparison word kept in the owner),
// else its whole part held to 0..128 (none for NaN or out of range) and its fraction times the
// fraction scale, converted, for the chance of one more.
struct SpawnShare {
    bool spawns = false;
    std::int32_t whole = 0, fraction = 0;
};
SpawnShare spawn_share(marks::MarksBlock& block, float amount, float threshold, float fraction_scale);

// The x87 status word's compare bits (0x700) of a spawn amount against its threshold: 0x100 when
// the amount is below it.
std::uint16_t spawn_comparison(double amount, double threshold);
// x rounded to the nearest integer, ties to even, whatever the mode; NaN and out of range give
// 0x80000000.
std::int32_t nearest_even_i32(double x);

}  // namespace zelk::effects
