// Heads of the game's save files as the tests make them: a magic, a version word at byte 8, a
// packed time at byte 12 and a name, in a file of a given size (zeros elsewhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::test {

struct SaveHead {
    std::string_view magic;
    std::uint32_t version = 0;
    std::string_view name;
    std::size_t size = 48;
    std::size_t name_at = 16;
    std::uint32_t time = 0;
};

std::string save_file(const SaveHead& head);

// The saved game's and the replays' heads.
inline constexpr std::uint32_t savegame_version = 332066;
inline constexpr std::uint32_t replay_blocks_version = 0x00050400;
inline constexpr std::uint32_t replay_chunked_version = 0x00020000;
inline constexpr std::size_t replay_head_size = 1072;

}  // namespace zelk::test
