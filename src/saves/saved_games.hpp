// Saved games: the 32,768-byte file of an event's progress ("Q7SG", version 332066, the packed
// time, the slot's name record, the event's head words, the four players' packed records and the
// drivers), assembled in the save buffer and written into one of 100 slots.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "owners/owners.hpp"
#include "saves/slot_names.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

inline constexpr std::size_t saved_players_at = 76;
inline constexpr std::size_t saved_drivers_at = 2684;

// The event state's game mode: a choice of 0..14, choice 14 carrying a number of its own.
struct GameMode {
    std::uint32_t choice = 0;
    std::uint32_t number = 0;  // choice 14's own number
    friend bool operator==(const GameMode&, const GameMode&) = default;
};
std::uint32_t stored_game_mode(GameMode mode);
GameMode game_mode_of(std::uint32_t stored);

// The event state's words a saved game keeps.
struct SaveHead {
    std::uint32_t players = 1;
    std::uint32_t stage = 0;
    std::uint32_t first = 0, second = 0;  // the event choice
    GameMode game_mode;
    std::uint32_t event_mode = 2;
    std::uint32_t class_mode = 1;
    std::uint32_t word_20 = 0, word_628 = 0;  // two menu choice words kept in player 1's record
};

using NameRecord = std::array<std::uint8_t, 32>;

// The words the menu stores hold now: the players, the event's progress, menu words 4 and 5, the
// event's game mode, the event and class modes and the two colour choices.
SaveHead head_from_menus(Owners& owners);

// Fills the save buffer: each player needs a name entry 1..4 ("a car has no pointer at +0x18: the
// original reads through null" before anything is written); the head is written last.
Status build_savegame(Owners& owners, const SaveHead& head, const NameRecord& name, std::uint32_t stamp);

// The save buffer written whole to a game path, through a temporary file renamed over it: false
// when it was not written whole (the old file stays).
Result<bool> write_save_buffer(Owners& owners, std::string_view path);

// Writes slot 0..99 with the slot's row as its name. A file not written whole is logged
// ("saves: the saved game in slot {slot} was not written") and the kept name goes back into the
// row; any other failure is logged and ends the program through the fatal treatment.
void write_savegame_slot(Owners& owners, std::uint32_t slot, const SaveHead& head,
                         std::span<const std::uint8_t> kept_name);
// With the head the menu stores hold.
void write_savegame_slot(Owners& owners, std::uint32_t slot, std::span<const std::uint8_t> kept_name);
// The same, giving back the failures that write_savegame_slot stops on.
Status save_slot(Owners& owners, std::uint32_t slot, const SaveHead& head, std::span<const std::uint8_t> kept_name);

}  // namespace zelk::saves
