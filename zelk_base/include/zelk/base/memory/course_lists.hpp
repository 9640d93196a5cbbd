// The lists the last level-load steps build along the best line, each a record of the Session
// behind a borrow flag of its own: the pace-note tables with their call text, the gap codes, the
// stage bar of the race overlay and the last face normal of the norms step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::race {

// The pace-note record: the note and group counts, then six tables of 1,024 words and the call
// text. Note 0 is the opening note; a place is a line position × 8 + a note slot.
namespace pace_notes {
inline constexpr std::size_t entries = 1024;
inline constexpr std::size_t table_bytes = entries * 4;
inline constexpr std::size_t note_count = 0;
inline constexpr std::size_t group_count = 4;
inline constexpr std::size_t starts = 8;
inline constexpr std::size_t ends = starts + table_bytes;           // the place of each end byte
inline constexpr std::size_t end_kinds = ends + table_bytes;        // 98 or 100
inline constexpr std::size_t gaps = end_kinds + table_bytes;        // from a note's end to the next start
inline constexpr std::size_t group_ends = gaps + table_bytes;       // line positions
inline constexpr std::size_t group_texts = group_ends + table_bytes;  // offsets into the call text
inline constexpr std::size_t text = group_texts + table_bytes;
inline constexpr std::size_t text_size = 16384;
inline constexpr std::size_t size = text + text_size;
static_assert(size == 40968);
// The codes said for a gap of d steps of 655,360 distance units (d capped at 40); 0: no call.
inline constexpr std::size_t gap_code_count = 41;
}  // namespace pace_notes
using PaceNoteRecord = Image<pace_notes::size>;
using GapCodes = std::array<std::uint8_t, pace_notes::gap_code_count>;

// The stage bar of the race overlay: its total length and parts (one between each two splits,
// at most 64), each part's length and two state words, the bar's two frames of three words and
// the split state words that every level load clears.
namespace stage_bar {
inline constexpr std::size_t most_parts = 64;
inline constexpr std::size_t total = 0;        // f32
inline constexpr std::size_t part_count = 4;   // i32
inline constexpr std::size_t lengths = 8;      // 64 f32
inline constexpr std::size_t states_a = lengths + 4 * most_parts;   // 64 i32
inline constexpr std::size_t states_b = states_a + 4 * most_parts;  // 64 i32
inline constexpr std::size_t frame_a = states_b + 4 * most_parts;   // three i32: 64, 128, 80
inline constexpr std::size_t frame_b = frame_a + 12;                // three i32: 64, 128, 80
inline constexpr std::size_t split_wide = frame_b + 12;             // 8 bytes, cleared
inline constexpr std::size_t split_word = split_wide + 8;           // cleared
inline constexpr std::size_t split_shown = split_word + 4;          // cleared
inline constexpr std::size_t split_flash = split_shown + 4;         // byte, cleared
inline constexpr std::size_t size = split_flash + 4;
}  // namespace stage_bar
using StageBar = Image<stage_bar::size>;

// The last normal 1 the norms step left (x, y, z): it seeds a face that cannot have its own.
using LastNormal = std::array<float, 3>;

}  // namespace zelk::race
