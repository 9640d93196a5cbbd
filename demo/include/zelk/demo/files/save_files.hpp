// Heads of the game's save files as the tests make them: a magic, a version word at byte 8, a
// packed time at byte 12 and a name, in a file of a given size (zeros elsewhere, or a body after
// the name); and the best-time and stage records the saves keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

struct SaveHead {
    std::string_view magic;
    std::uint32_t version = 0;
    std::string_view name;
    std::size_t size = 48;
    std::size_t name_at = 16;
    std::uint32_t time = 0;
    // Bytes from offset 48 on (a saved game's state, a set-up's six values), cut at the size.
    std::span<const std::uint8_t> body = {};
};

std::string save_file(const SaveHead& head);

// A saved game's body (from byte 48): the head words the slot pages show (the players at 48, the
// stage at 56, the section at 60, the event mode at 68) and the four players' records from byte
// 76, 652 bytes each, with the drivers' names at 292; zeros elsewhere.
struct SavedGameBody {
    std::uint32_t players = 1, stage = 0, section = 0, event_mode = 2;
    std::vector<std::string> drivers;
};
std::vector<std::uint8_t> saved_game_body(const SavedGameBody& game);

// A set-up file's body: its six values as u32 words.
std::vector<std::uint8_t> set_up_values(const std::uint32_t (&values)[6]);

// A best-time or rally-time record of `size` bytes (60, 80 or 156): the player word at 4 and the
// holder's name at 24 in the 60-byte records, at 32 in the others; zeros elsewhere.
std::vector<std::uint8_t> time_record(std::size_t size, std::uint32_t player, std::string_view holder);
// A 164-byte stage record with its two holders' names at 84 and 124 and a tag word at 0.
std::vector<std::uint8_t> stage_record(std::string_view first_holder, std::string_view second_holder,
                                       std::uint32_t tag = 0);

// The saved game's and the replays' heads.
inline constexpr std::uint32_t savegame_version = 332066;
inline constexpr std::uint32_t setup_version = 0x50000;
inline constexpr std::size_t savegame_file_size = 32768;
inline constexpr std::size_t setup_file_size = 72;
inline constexpr std::uint32_t replay_blocks_version = 0x00050400;
inline constexpr std::uint32_t replay_chunked_version = 0x00020000;
inline constexpr std::size_t replay_head_size = 1072;

}  // namespace zelk::test
