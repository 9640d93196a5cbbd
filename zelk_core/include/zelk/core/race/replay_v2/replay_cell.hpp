// The replay cell: what a recording keeps from its start to its tail, and what stays after it
// for the viewer: the head, the `ReplayHeader`, the tail head with the block index, the open
// file and write position, the form flags, the seal key, the recording path and the notes source;
// and for a replay opened for play-back, the block read last, where play-back stands, every
// block's camera entry and the physics patch its own replaced.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelk/base/memory/image.hpp"
#include "zelk/core/race/replay_v2/camera_record.hpp"
#include "zelk/core/race/replay_v2/header.hpp"
#include "zelk/core/race/replay_v2/state_stream.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"

namespace zelk::race::replay_v2 {

inline constexpr std::size_t frame_area_size = 10256, extension_size = 1600, state_area_size = 51876;
inline constexpr std::size_t starting_state_size = 8656, tape_size = 1600;
inline constexpr std::size_t index_entry_size = 8, tail_head_size = 16;
inline constexpr std::size_t tail_size = tail_head_size + index_room * index_entry_size;
static_assert(frame_area_size + extension_size + state_area_size == block_image_size && tail_size == 43216);
inline constexpr std::size_t compatible_tail_size = tail_head_size + 1800 * index_entry_size;
inline constexpr std::uint32_t full_version = 0x00020000, compatible_version = 0x00050400,
                               extended_version = 0x00050401;
inline constexpr std::uint32_t compatible_room = 1800;
inline constexpr std::string_view fresh_name = "tmpreplay";
inline constexpr std::size_t viewer_items = 28;
inline constexpr std::size_t viewer_screen_size = 1640;

// The viewer's words beside the play-back block and frame (its current block and step): where a
// play run stops, the marks and edits, the last frame-range play, how the last run ended, the
// viewer race's flags, the header's sound-state word and door number the viewer race took, and
// the status strip's textures.
struct ViewerState {
    std::uint32_t stop_set = 0, stop_chunk = 0, mark_in = 0, mark_out = 0, clip_length = 0;
    std::uint32_t selected_button = 0;  // from 1; 0 none
    std::uint32_t replay_changed = 0, undo_chunk_count = 0;
    std::array<std::uint8_t, viewer_items> item_marks{};
    std::uint32_t play_range_first = 0, play_range_stop = 0;
    std::uint8_t key_at_stop = 0, run_ended = 0;
    std::uint8_t viewing = 0, play_finished = 0, viewer_race = 0, viewer_fonts = 0;
    std::uint32_t sound_state = 0;
    std::uint8_t door_number = 0;
    std::uint8_t viewing_last_race = 0;  // the replay on show is the last race's (222)
    // The status strip's pool texture and the card texture it is copied to, made with the
    // viewer's screen; none (past the pools) before.
    std::uint32_t panel_texture = 0xFFFFFFFF, panel_card = 0xFFFFFFFF;
    // The card texture of the panel's picture sheet (the items, the render button and the time
    // bar are cut from it); none while the sheet is not read.
    std::uint32_t sheet_card = 0xFFFFFFFF;
    // The one-step undo's copies of the index and camera tables, and the cut part's copies of
    // both; empty until first used.
    std::vector<std::uint8_t> undo_index, undo_cameras, clip_index, clip_cameras;
};

struct ReplayCell {
    ReplayHead head;
    ReplayHeader header;
    // The tail's head (magic, seal word, block count, frame count) and its 5,400 index entries.
    std::array<std::uint32_t, 4> tail_head{};
    std::vector<std::uint8_t> index = std::vector<std::uint8_t>(index_room * index_entry_size, 0);
    std::uint32_t replay_file = 0;  // the open file id of the recording; 0 none
    std::uint32_t write_position = 0;
    std::uint32_t frames_in_block = 0;
    std::uint32_t block_bytes = 0;  // the frame area's bytes of a block filled row by row
    std::uint8_t extension = 0, state_area = 0, recording_done = 0;
    std::uint32_t seal_key = 0;
    // The seal of the best time whose seal code the best times list drew last.
    std::array<std::uint32_t, 2> shown_seal{};
    std::string recording_path;  // the temporary file's target, the game path of the recording
    std::string writing_path;    // the temporary file being written beside it, while recording
    // Why the last race asked to be recorded is not (its file could not be opened or written
    // whole, too little room on the disk), in words for the player; empty when it is recorded.
    std::string not_recorded;
    NotesSource notes;
    // Play-back.
    std::unique_ptr<std::array<std::uint8_t, block_image_size>> block =
        std::make_unique<std::array<std::uint8_t, block_image_size>>();
    std::uint32_t current_block = 0, frame_in_block = 0;
    std::uint8_t replay_ended = 0;
    CameraRecord cameras;
    std::vector<StateRecord> state_records;  // the current block's, one a decoded step
    std::array<std::uint32_t, header::patch_count> kept_patch{};
    bool patch_kept = false;
    std::optional<std::string> named_replay;  // the file of slot 221, named on the command line
    // The game path of the file the index points into: the replay last opened for play-back (a
    // named replay's own file, else the recording file a slot was copied to); empty while the
    // replay is the one last recorded, whose blocks lie in the recording file.
    std::string blocks_path;
    // The viewer's.
    ViewerState viewer;
    // The viewer screen record, built on the viewer's first use of it.
    std::unique_ptr<Image<viewer_screen_size>> viewer_screen;
};

}  // namespace zelk::race::replay_v2
