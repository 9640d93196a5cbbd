// The replay cell: what a recording keeps from its start to its tail, and what stays after it
// for the viewer: the head, the `ReplayHeader`, the tail head with the block index, the open
// file and write position, the form flags, the seal key, the recording path and the notes source.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/core/race/replay_v2/header.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"

namespace zelk::race::replay_v2 {

inline constexpr std::size_t frame_area_size = 10256, extension_size = 1600, state_area_size = 51876;
inline constexpr std::size_t starting_state_size = 8656, tape_size = 1600;
inline constexpr std::size_t index_entry_size = 8, tail_head_size = 16;
inline constexpr std::size_t tail_size = tail_head_size + index_room * index_entry_size;
static_assert(frame_area_size + extension_size + state_area_size == block_image_size && tail_size == 43216);
inline constexpr std::uint32_t full_version = 0x00020000;
inline constexpr std::string_view fresh_name = "tmpreplay";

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
    std::string recording_path;  // the temporary file's target, the game path of the recording
    std::string writing_path;    // the temporary file being written beside it, while recording
    NotesSource notes;
};

}  // namespace zelk::race::replay_v2
