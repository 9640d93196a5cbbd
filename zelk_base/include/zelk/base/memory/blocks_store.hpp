// The BlocksStore: the game's pointers to its eight car blocks, kept as 32-bit handles in one
// block of 1,265 words, beside the level characters, the stage codes and the physics patch
// settings. This header gives the word layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/owner_cell.hpp"

namespace zelk::race::blocks_store {

using StoreImage = ImageCRef<blocks::BlocksStore::size>;
using StorePlace = BlockPlace<blocks::BlocksStore>;

// Handle forms of a car place's word.
inline constexpr std::uint32_t no_car = 0;
inline constexpr std::uint32_t car_handle_base = 0xCB000000u;  // + n: car block n
inline constexpr std::uint32_t view_mark_base = 0xCE000000u;   // + c: a view mark naming car c
inline constexpr std::uint32_t car_handle(std::uint32_t car) {
    return car_handle_base + car;
}
inline constexpr std::uint32_t view_mark(std::uint32_t car) {
    return view_mark_base + car;
}

// Word numbers (times 4 for the byte offset) of the store's layout.
inline constexpr std::size_t level_rows_word = 0;  // words 0..383: pointer places 20..403
inline constexpr std::size_t level_row_count = 32;
inline constexpr std::size_t level_row_bytes = 48;
inline constexpr std::size_t car_places_word = 832;   // pointer places 0..7
inline constexpr std::size_t view_marks_word = 840;   // pointer places 8..15
inline constexpr std::size_t stage_codes_word = 968;  // the 36 stage codes
inline constexpr std::size_t stage_counts_word = 1004;
inline constexpr std::size_t stage_factor_word = 1100;     // f32: the computer drivers' time factor, classes 1-3
inline constexpr std::size_t a8_stage_factor_word = 1101;  // f32: the same for class 0
inline constexpr std::size_t collision_damage_word = 1103;  // f32, 1.0: scales a collision's wear of the parts
inline constexpr std::size_t current_car_word = 1112;  // also pointer place 16
inline constexpr std::size_t race_variant_word = 1113;  // 0..2: which contact faces are tested
inline constexpr std::size_t silent_word = 1114;        // non-zero: objects of materials 48 and 78 are left out
inline constexpr std::size_t no_screen_word = 1115;     // non-zero: a race run without loading screen and sounds
// u32, one per falling part (9, 13, 14, 16, 17, 12, 15): the wear at which the part falls off.
inline constexpr std::size_t part_fall_limits_word = 1124;
inline constexpr std::size_t part_fall_limit_count = 7;
inline constexpr std::size_t car_parts_allocated_word = 1131;
inline constexpr std::size_t part_throw_word = 1132;  // f32: a falling part's throw from its place
inline constexpr std::size_t credits_race_word = 1226;  // non-zero while the credits race runs
inline constexpr std::size_t credit_cars_word = 1227;   // the 23 cars the credits race draws from
inline constexpr std::size_t credit_car_count = 23;
inline constexpr std::size_t patch_settings_word = 1250;  // words 1250..1264
inline constexpr std::size_t stage_count = 36;

inline constexpr std::size_t word_at(std::size_t word) {
    return word * 4;
}
static_assert(word_at(1265) == blocks::BlocksStore::size);

// Pointer places 0..403 name one word each (place 17 names none).
inline constexpr std::uint32_t last_place = 403;
inline constexpr std::uint32_t strict_places = 8;  // places 0..7
inline constexpr std::uint32_t empty_place = 17;

// The named borrows of the store (car_blocks_ref, blocks_store_ref, borrow_blocks_store_mut,
// blocks_store_mut) are declared with the Session in session.hpp.

}  // namespace zelk::race::blocks_store
