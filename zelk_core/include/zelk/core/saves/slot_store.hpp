// The saves store's slot lists: the names of the saved-game rows (100 slots, then the ten
// automatic files in display order) and of the car set-up slots, the save buffer every saved game
// is assembled in and read into, the details of the saved game under the pages' cursor, the car set-up head and the automatic files' display order; and
// the replay slots' names (100 slots, then the twenty automatic replays), their kinds and the
// head of the replay file read last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::saves {

inline constexpr std::size_t savegame_size = 32768;
inline constexpr std::size_t setup_head_size = 72;
using SaveBuffer = Image<savegame_size>;
inline constexpr std::size_t replay_head_size = 1072;
inline constexpr std::size_t replay_rows = 120;

// The saved-game details the saved-game pages show beside their slots, kept from frame to frame:
// the slot they were read from (valid), whether it held a game, and that game's head and four
// players' records as the read found them.
inline constexpr std::size_t saved_details_size = 76 + 4 * 652;
struct SavedDetails {
    bool valid = false;
    bool empty = true;
    std::uint32_t slot = 0;
    Image<saved_details_size> game;
};

// What a replay slot holds: no replay, one under its plain name, one under the name with ".zelr".
enum class ReplayKind : std::uint8_t { None = 0, Plain = 1, Extended = 2 };

struct SlotStore {
    PlainBuffer<3520> savegame_names;  // 110 names of 32 bytes
    PlainBuffer<3200> setup_names;     // 100 names of 32 bytes
    InlineSection<SaveBuffer> savegame_block;
    InlineSection<Image<setup_head_size>> setup_head;
    std::vector<std::uint64_t> auto_files;  // the automatic files' numbers, row 100 first
    SavedDetails details;
    PlainBuffer<replay_rows * 32> replay_names;
    std::array<ReplayKind, replay_rows> replay_kinds{};
    InlineSection<Image<replay_head_size>> replay_head;
    std::vector<std::uint64_t> auto_replays;  // the automatic replays' numbers, row 100 first
};

}  // namespace zelk::saves
