// The Session's records of one race frame: the car snapshot table, the HUD state with the frame
// flag words, the cell of the first view's camera-mode byte, the view-transform cell whose twelve
// words a parted drawing merges back and the view matrix cell, each behind a borrow flag of its
// own, and the draw-mode byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::race {

// The HUD state record (912 bytes): the two wanted-texture flags and the frame flag words that
// the race frame writes each frame for the drawing and overlay steps.
namespace hud_state {
inline constexpr std::size_t first_wanted_texture = 104;
inline constexpr std::size_t second_wanted_texture = 124;
inline constexpr std::size_t view_option_bits = 496;  // four u32, one a view
inline constexpr std::size_t stage_bar = 516;         // bit 6 of the first view's option bits
inline constexpr std::size_t size = 912;
}  // namespace hud_state
using HudStateRecord = Image<hud_state::size>;

// The record holding the first view's camera-mode byte.
namespace camera_mode_cell {
inline constexpr std::size_t first_view_mode = 528;  // u8
inline constexpr std::size_t size = 536;
}  // namespace camera_mode_cell
using CameraModeRecord = Image<camera_mode_cell::size>;

// The view transforms: six records of 16 words. Words 3, 7, 11 and 15 of records 2, 3 and 4 are
// the twelve a parted drawing may change; records 3 and 4 are the two a view keeps as its
// transforms A and B.
namespace view_transforms {
inline constexpr std::size_t record_size = 64;
inline constexpr std::size_t size = 6 * record_size;
inline constexpr std::size_t merged_count = 12;
inline constexpr std::size_t transform_a = 3 * record_size;
inline constexpr std::size_t transform_b = 4 * record_size;
constexpr std::size_t merged_word(std::size_t k) { return 2 * record_size + 12 + 16 * k; }
static_assert(merged_word(0) == 140 && merged_word(11) == 316);
}  // namespace view_transforms
using ViewTransforms = Image<view_transforms::size>;
using MergedWords = std::array<std::uint32_t, view_transforms::merged_count>;

// The view matrix cell: four 16-word matrices.
namespace view_matrices {
inline constexpr std::size_t matrix_size = 64;
inline constexpr std::size_t size = 4 * matrix_size;
}  // namespace view_matrices
using ViewMatrices = Image<view_matrices::size>;

// The car snapshot table: eight 504-byte records; byte 502 of car 0's record is 2 while the
// table is absent.
namespace snapshot {
inline constexpr std::size_t record_size = 504;
inline constexpr std::size_t table_size = 8 * record_size;
inline constexpr std::size_t absence_byte = 502;
inline constexpr std::uint8_t absent = 2;
}  // namespace snapshot
using SnapshotTable = Image<snapshot::table_size>;
SnapshotTable absent_snapshot_table();

// The sound spots the first view gathers around the camera: up to 36 spots of five words, with
// their count; the after-views step hands them to the car sounds each frame.
namespace sound_spots {
inline constexpr std::uint32_t room = 36;
inline constexpr std::size_t words = 5;
}  // namespace sound_spots
struct SoundSpots {
    std::array<std::array<std::uint32_t, sound_spots::words>, sound_spots::room> spots{};
    std::uint32_t count = 0;
};

struct FrameCells {
    InlineSection<SnapshotTable> snapshots{absent_snapshot_table()};
    InlineSection<HudStateRecord> hud_state;
    InlineSection<CameraModeRecord> camera_mode;
    InlineSection<ViewTransforms> view_transforms;
    InlineSection<ViewMatrices> view_matrices;
    InlineSection<SoundSpots> sound_spots;
    std::uint8_t draw_mode = 0;  // handed to every scratch record of a parted frame
};

}  // namespace zelk::race
