// Places from the order a standings table stands in: each counted entry numbered 1, 2, 3, ...
// in table order, the places of the players' entries copied into one of the four place fields
// of their records; the places cleared; and the leaders the screens start from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "menu/standings/standings_tables.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view standings_player_past = "a standings player past 4";
inline constexpr std::uint32_t player_unlocated = 0x8070A0AE;
inline constexpr std::string_view player_unlocated_text = "Unable to locate player (find1stplayerinochamp)";

// The numbering modes: every entry, every entry outside class 0, or (bit 0 clear) the entries
// of the class in the upper 32 bits.
inline constexpr std::uint64_t every_entry = 1, ordinary_championship = 257;
inline constexpr std::uint64_t class_mode(std::uint32_t c) { return std::uint64_t{c} << 32; }

namespace standings {
// Numbers the entries the mode counts; returns the last place given (0 when none).
Result<std::uint32_t> number_places(Owners& owners, StandingsTable table, std::uint64_t mode, std::size_t place_field);
}  // namespace standings

namespace standings_steps {
Status clear_places(Owners& owners, StandingsTable table);
// The whole table numbered (mode 257 when the results go by class, else 1) into the players'
// overall place fields; the rally standings' count is kept as the event store's `placed_count`.
Result<std::uint32_t> number_all(Owners& owners, StandingsTable table);
}  // namespace standings_steps

struct UnplacedPlayer {
    std::uint32_t entry = 0;
    std::int32_t player = 0, place = 0;
};
// The first player entry of the championship history outside class 0.
Result<UnplacedPlayer> first_player_unplaced(Owners& owners);
// The first of players 1..4 with 20 overall points in the current section: (true, index), else
// (false, 3). The player's record (player 4's when none) becomes the step's current player record
// when one is given.
Result<std::pair<bool, std::uint32_t>> find_section_player(Owners& owners, std::optional<PlayerRecord>* current = nullptr);

}  // namespace zelk::menu
