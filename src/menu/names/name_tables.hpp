// The tables of 32-byte names that the name entries type into, as one shape: the players' names
// of the names store, the set-up, saved-game and replay names of the saves store. Every byte read
// or written is first tested against the table's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::names {

inline constexpr std::size_t name_room = 32;  // a slot's bytes, its NUL among them
inline constexpr std::size_t name_text = 31;  // a slot's bytes before its last

struct NameTable {
    std::size_t size = 0;
    // The bytes at an offset, already tested against the size.
    std::function<void(std::size_t at, std::span<std::uint8_t> out)> get;
    std::function<void(std::size_t at, std::span<const std::uint8_t> bytes)> put;

    // "past the end of a buffer" (the range test's report names `what`) outside the table.
    Result<std::vector<std::uint8_t>> read(std::size_t at, std::size_t length, std::string_view what) const;
    Status write(std::size_t at, std::span<const std::uint8_t> bytes, std::string_view what) const;
    Status write_byte(std::size_t at, std::uint8_t byte, std::string_view what) const;
};

// The names store's four player names (name slot n at (n - 1) * 32).
NameTable player_names(Owners& owners);
NameTable setup_names(Owners& owners);     // 100 names
NameTable savegame_names(Owners& owners);  // 110 names, the automatic saves' last
NameTable replay_names(Owners& owners);    // 120 names, the automatic replays' last

}  // namespace zelk::menu::names
