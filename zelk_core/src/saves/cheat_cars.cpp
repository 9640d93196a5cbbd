/*
 * Applies the cheats set in a bit mask to two lists of cars and gives back the bits that stay set.
 * apply_cheats works on copies of the lists and writes back the changed ones at the end, so an
 * error part-way leaves both as they were. Car and Spent cheats lose their bit once handled, while
 * Lasting and Switch cheats keep theirs.
 */
#include "zelk/core/saves/cheat_cars.hpp"

#include <algorithm>

namespace zelk::cheats {

namespace car_lists = saves::car_lists;

// An entry's position is its bit: entry i answers bit i and its text carries the number i + 1, so
// the order must stay.
const std::array<CheatEffect, cheat_effect_count> cheat_effects{{
    {CheatKind::Lasting, false, 0, "Cheat 1 (Unlock Arcade)"},
    {CheatKind::Lasting, false, 0, "Cheat 2 (Unlock Cars)"},
    {CheatKind::Car, true, 27, "Cheat 3 (Spud)"},
    {CheatKind::Car, true, 29, "Cheat 4 (Sheep)"},
    {CheatKind::Car, true, 28, "Cheat 5 (Cow)"},
    {CheatKind::Car, true, 23, "Cheat 6 (QX Sports)"},
    {CheatKind::CarBothLists, true, 6, "Cheat 7 (Max Power)"},
    {CheatKind::Car, true, 32, "Cheat 8 (Local Shop)"},
    {CheatKind::Car, true, 25, "Cheat 9 (Tarvin's Pug)"},
    {CheatKind::Car, true, 26, "Cheat 10 (Skip)"},
    {CheatKind::Spent, false, 0, "Cheat 11"},
    {CheatKind::Car, true, 24, "Cheat 12 (QX Hatchback)"},
    {CheatKind::Car, true, 31, "Cheat 13 (Sheep Wagon)"},
    {CheatKind::Lasting, false, 0, "Cheat 14 (No Damage)"},
    {CheatKind::Lasting, false, 0, "Cheat 15 (Damage Timer)"},
    {CheatKind::Lasting, false, 0, "Cheat 16"},
    {CheatKind::Lasting, false, 0, "Cheat 17 (Arcade Timer)"},
    {CheatKind::Switch, false, 0, "Cheat 18 (Enable A8 Game)"},
    {CheatKind::Switch, false, 0, "Cheat 19 (Reverse Sim Tracks)"},
}};

namespace {

// Appends the car unless the list holds it already; gives whether it was appended.
Result<bool> add_car(car_lists::Entries& cars, std::uint32_t handle, std::size_t room) {
    if (std::find(cars.begin(), cars.end(), handle) != cars.end()) return false;
    // The 2 stands for the new car and the end mark that write_back adds: with room 4, two cars
    // can take a third but three cannot take a fourth.
    if (cars.size() + 2 > room) return Error::bad_input("a list of cars without room for one more");
    cars.push_back(handle);
    return true;
}

// The store list needs one slot more than the cars for the end mark; slots after that mark keep
// what they held.
void write_back(car_lists::CarLists& lists, std::size_t list, const car_lists::Entries& cars) {
    auto entries = lists.store_lists[list].write();
    std::copy(cars.begin(), cars.end(), entries->begin());
    (*entries)[cars.size()] = car_lists::end_mark;
}

}  // namespace

Result<AppliedCheats> apply_cheats(car_lists::CarLists& lists, std::uint32_t bits) {
    car_lists::Entries first = ZELK_TRY(car_lists::read_list(lists, car_lists::kept_list, first_list_room));
    car_lists::Entries second = ZELK_TRY(car_lists::read_list(lists, car_lists::second_list, second_list_room));
    AppliedCheats applied;
    bool first_changed = false, second_changed = false;
    for (std::size_t i = 0; i < cheat_effects.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        if ((bits & bit) == 0) continue;
        const CheatEffect& effect = cheat_effects[i];
        applied.log_texts.push_back(effect.log_text);
        switch (effect.kind) {
            case CheatKind::Car:
            case CheatKind::CarBothLists: {
                bits &= ~bit;
                // A bit without a car would enter 0; the table gives every car cheat its car.
                const std::uint32_t handle = effect.has_car ? (car_lists::handle_base | effect.car) : 0;
                // A car that the first list already holds ends the case here, so the second list
                // is not tried for it either.
                if (!ZELK_TRY(add_car(first, handle, first_list_room))) break;
                first_changed = true;
                // add_car stands before the || so that it runs even when second_changed is already
                // true.
                if (effect.kind == CheatKind::CarBothLists)
                    second_changed = ZELK_TRY(add_car(second, handle, second_list_room)) || second_changed;
                break;
            }
            case CheatKind::Lasting: break;
            case CheatKind::Spent: bits &= ~bit; break;
            case CheatKind::Switch: applied.turn_switch_on = true; break;
        }
    }
    // Bits without an entry in the table pass through unchanged. For 0b101, two texts are logged,
    // car 27 is added if missing, and 0b001 is given back.
    applied.bits = bits;
    if (first_changed) write_back(lists, car_lists::kept_list, first);
    if (second_changed) write_back(lists, car_lists::second_list, second);
    return applied;
}

}  // namespace zelk::cheats
