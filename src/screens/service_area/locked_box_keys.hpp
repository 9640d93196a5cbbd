// The keys of an open locked box on the service screen: while the box is open the menu keys step
// the current player's value instead of moving the cursor, and the confirm key closes the box.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu/service/step_value.hpp"
#include "owners/owners.hpp"
#include "zelk/core/saves/setup_words.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::uint32_t incorrect_locked_box = 0x80709A9A;
inline constexpr std::string_view incorrect_locked_box_text = "Incorrect Locked Box";
inline constexpr std::uint8_t box_key_down = 104, box_key_up = 105, box_key_close = 28;

// The steps down and up of the steering box (box 3, player value 4) and of the brakes box (box 4,
// player value 1), each within the set-up word's values.
using BoxSteps = std::array<menu::SteppedValue, 2>;
namespace sw = saves::setup_words;
inline constexpr std::uint32_t steering_limit = sw::words[sw::steering].limit, brakes_limit = sw::words[sw::brake_balance].limit;
inline constexpr BoxSteps steering_box{{{menu::player_value_kind, 4, 0, steering_limit, false},
                                        {menu::player_value_kind, 4, 0, steering_limit, true}}};
inline constexpr BoxSteps brakes_box{{{menu::player_value_kind, 1, 0, brakes_limit, false},
                                      {menu::player_value_kind, 1, 0, brakes_limit, true}}};

// One frame's key of the box: none does nothing; any key restarts the highlight pulse; 104 steps
// down, 105 up, 28 closes the box. Without a current player the key stays latched and the step
// is refused.
Status locked_box_keys(Owners& owners, const BoxSteps& steps);

}  // namespace zelk::screens
