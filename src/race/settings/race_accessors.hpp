// The accessor families the race's settings tables name through descriptors: car 0's block fields,
// the race's words of the race settings and view cells, the front end's option switches and the front end's
// words a developer launch keeps and puts back. Each family is one table; a member is its
// descriptor. Getters take a shared borrow of their cell and setters a write borrow, so a holder
// in the way is a fatal stop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "race/settings/field_descriptor.hpp"

namespace zelk::race::settings_copy {

// A word of car 0's block (kind 0).
Descriptor car0_word(std::size_t offset);

#define ZELK_RACE_WORDS(X)                                 \
    X(Direction, settings, settings_cell::direction, 4)      \
    X(GameMode, settings, settings_cell::game_mode, 4)       \
    X(Player1Slot, settings, settings_cell::player_slots, 4) \
    X(Player1Gearbox, settings, settings_cell::gearboxes, 4) \
    X(Mipmapping, settings, settings_cell::mipmapping, 4)    \
    X(CarCount, view, view_cell::car_count, 4)               \
    X(PlayerCount, view, view_cell::players, 4)              \
    X(RaceWord1, settings, settings_cell::race_words, 4)     \
    X(RaceWord2, settings, settings_cell::race_words + 4, 4) \
    X(RaceWord3, settings, settings_cell::race_words + 8, 4) \
    X(RaceWord4, settings, settings_cell::race_words + 12, 4) \
    X(RaceWord5, settings, settings_cell::race_words + 16, 4) \
    X(CreditsByte, settings, settings_cell::credits_byte, 1) \
    X(Rally, settings, settings_cell::rally, 4)              \
    X(Stage, settings, settings_cell::stage, 4)

// The race's words: the race settings' (the credits byte byte-wide) and the car and player counts
// of the race view cell, each read and written in its own cell.
enum class RaceWord : std::uint8_t {
#define ZELK_RACE_WORD_ID(name, field, width, plain) name,
    ZELK_RACE_WORDS(ZELK_RACE_WORD_ID)
#undef ZELK_RACE_WORD_ID
};
Descriptor race_word(RaceWord word);

// The option switches of the front end's settings, as the menu's switches step them.
enum class OptionSwitch : std::uint8_t { LensFlare, Reflections, CarShadows, Headlights };
Descriptor option_switch(OptionSwitch which);

// The front end's words a developer launch keeps for the restore, in the restore's order: player
// 1's car, player 2's car, the game mode, the screens, and the word of each of the first two
// players' car records that the launch sets.
inline constexpr std::size_t restore_word_count = 6;
Descriptor restore_word(std::size_t n);

}  // namespace zelk::race::settings_copy
