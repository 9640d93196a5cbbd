// The accessor families the race's settings tables name through descriptors: car 0's block fields,
// the race words of the shared race record, the front end's option switches and the front end's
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

#define ZELK_RACE_WORDS(X)                                   \
    X(Direction, course_direction, 4, none)            \
    X(GameMode, game_mode, 4, none)               \
    X(Player1Slot, player_slots, 4, none)         \
    X(Player1Gearbox, gearboxes, 4, none)         \
    X(Mipmapping, mipmapping, 4, none)            \
    X(CarCount, car_count, 4, view_cell::car_count) \
    X(PlayerCount, player_count, 4, view_cell::players) \
    X(RaceWord1, race_words, 4, none)             \
    X(RaceWord2, race_words + 4, 4, none)         \
    X(RaceWord3, race_words + 8, 4, none)         \
    X(RaceWord4, race_words + 12, 4, none)        \
    X(RaceWord5, race_words + 16, 4, none)        \
    X(CreditsByte, credits_byte, 1, none)         \
    X(Rally, rally_number, 4, none)               \
    X(Stage, stage_number, 4, none)

// The race words of the shared race record (the credits byte byte-wide). The car and player
// counts are the race's plain cell's: they read from there and write there and into the shared
// record, which the level load and the set-up read.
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
