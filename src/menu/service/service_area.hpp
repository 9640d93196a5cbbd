// The service area's repairs and set-up boxes against the event's time credit: choosing a repair
// costs its time, the chosen repairs together must fit the credit, and the time marks show which
// repairs still fit once little time is left (less than 900). Four repairs are set-up changes
// edited in a box whose value step also serves a set-up loaded from a slot.
#pragma once

#include <cstdint>
#include <optional>

#include "menu/actions/perform_action.hpp"
#include "menu_state/service_record.hpp"
#include "zelk/core/saves/setup_words.hpp"

namespace zelk::menu::service {

// The repair time number of item 0..19: 2..15 take 0..13, 18 and 19 take 14 and 15, the others
// have none.
std::optional<std::size_t> repair_time_number(std::size_t item);

// A set-up change's box: its set-up value, its repair item, its highest value and the player
// record's word that holds the same setting (none, or 0..5: the word at 268 + 4 * field).
struct SetupEdit {
    std::size_t which;
    std::uint32_t item;
    std::uint32_t limit;
    std::optional<std::size_t> player_field;
};
namespace sw = saves::setup_words;
inline constexpr SetupEdit gear_ratio_edit{setup_value::gear_ratio, 14, sw::words[sw::gear_ratio].limit, std::nullopt};
inline constexpr SetupEdit tyre_edit{setup_value::tyre, 15, sw::words[sw::tyre].limit, std::nullopt};
inline constexpr SetupEdit ride_height_edit{setup_value::ride_height, 18, sw::words[sw::ride_height].limit, 2};
inline constexpr SetupEdit suspension_edit{setup_value::suspension_stiffness, 19,
                                           sw::words[sw::suspension_stiffness].limit, 3};
// By set-up value 0..3.
const SetupEdit& setup_edit(std::size_t which);

// One step of an open set-up box for the highlighted item: unless forced, the pending key lowers
// (104) or raises (105) the value or confirms it (Return); forced, it confirms at once. Confirming
// chooses the repair when the credit allows (over-time mark 1, or 3 with time to spare), else puts
// the fitted value back (mark 2); a value back at its opening, or at the player's own, drops it.
Status setup_value_step(Owners& owners, const SetupEdit& edit, bool forced);

// The service screen's actions: the four set-up boxes, the steering and brake boxes and the
// repair choice.
Status service_area_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::service
