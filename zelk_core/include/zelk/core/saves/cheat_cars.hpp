// What the cheat bits do once they are set: a car cheat puts its bonus car into the first car list
// (and some into the second) and clears its bit again; a lasting cheat keeps its bit for the parts
// of the game that read it; two race cheats also turn the cheat switch on. Only bits 0 to 18 mean
// anything; higher bits may be stored but are left as they are.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::cheats {

enum class CheatKind : std::uint8_t {
    Car = 0,         // the car into the first list; the bit cleared
    CarBothLists = 1,  // the car into both lists; the bit cleared
    Lasting = 2,     // the bit stays on
    Spent = 3,       // the bit cleared, nothing else
    Switch = 5,      // the bit stays on and the cheat switch is turned on
};

struct CheatEffect {
    CheatKind kind;
    bool has_car;
    std::uint8_t car;  // the car number of a car cheat
    std::string_view log_text;
};
inline constexpr std::size_t cheat_effect_count = 19;
extern const std::array<CheatEffect, cheat_effect_count> cheat_effects;

// The cars' room in the two lists, each end mark included.
inline constexpr std::size_t first_list_room = 40, second_list_room = 45;

struct AppliedCheats {
    std::uint32_t bits = 0;       // the cheat word after the car cheats cleared their bits
    bool turn_switch_on = false;  // a switch cheat is on
    std::vector<std::string_view> log_texts;  // one a bit that was on, in ascending order
};

// Applies the bits to the first car list (the kept list) and the second: a car already in the
// first list is not added again. The lists change only when the whole application succeeds ("a
// list of cars without its end", "a list of cars without room for one more").
Result<AppliedCheats> apply_cheats(saves::car_lists::CarLists& lists, std::uint32_t bits);

}  // namespace zelk::cheats
