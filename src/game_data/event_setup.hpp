// Setting up a new event for one to four players: the event store's words for the event, and the
// event's numbered steps run for each player in turn (the player's tables cleared, the car page,
// the car), then the captions and the closing pages. The steps themselves are the event flow's:
// the set-up hands each number to the step runner it is given.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::event_setup {

// The players choice: One, Split, Two, Three, Four, SplitThree, SplitFour.
inline constexpr std::uint8_t choice_count = 7;
inline constexpr std::array<std::uint32_t, choice_count> players_of_choice{1, 2, 2, 3, 4, 3, 4};
inline constexpr std::array<std::uint32_t, choice_count> game_mode_of_choice{8, 9, 10, 11, 12, 11, 12};

// The step numbers the set-up runs. Below 7 and 11 a step shows that menu screen.
namespace step {
inline constexpr std::uint32_t car_page = 3;       // the car page of an event of another kind
inline constexpr std::uint32_t rally_car_page = 4;  // the car page of a kind-1 event
inline constexpr std::uint32_t clear_player_tables = 7;
inline constexpr std::uint32_t start_championship = 8;
inline constexpr std::uint32_t restart_drivers = 9;
inline constexpr std::uint32_t reset_condition = 10;
inline constexpr std::uint32_t player_car = 12;
inline constexpr std::uint32_t no_captions = 13;
inline constexpr std::uint32_t closing_pages = 14;
inline constexpr std::uint32_t player_captions = 15;  // texts 369 to 372
inline constexpr std::uint32_t other_closing_pages = 16;
}  // namespace step

inline constexpr std::uint32_t carousel_last = 15;  // sixteen cars

// Runs one numbered step of the event flow; its error ends the set-up.
using StepRunner = std::function<Status(std::uint32_t step)>;

enum class SetUpEnd {
    Done,       // every player set up, the event's done byte set
    Cancelled,  // a page was left with its cancel choice: the set-up ended there, successfully
};

// Sets up the event of the kind flag for the players choice (0 to 6; past 6: "a players choice
// past 6"). The four player records and the names area are taken aside first and written back
// at every end, whatever the end.
// Used by: nothing (the event operations are "Used by: nothing"; the flows' 81 step kinds carry no
// set-up operation, each flow setting its players up through its own steps).
Result<SetUpEnd> set_up_event(Owners& owners, std::uint8_t kind_flag, std::uint8_t players_choice,
                              const StepRunner& run_step);

}  // namespace zelk::event_setup
