// The race state's small services around the players' cars: whether the players' cars still run,
// their run states, the car of a further player or a view, a car's sound state at the race
// sound step, what a view's camera code shows, the opponents near a car in the car ranking and
// the players' front-end records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

inline constexpr std::string_view chosen_past_eight = "a chosen car past the eight";
inline constexpr std::string_view more_than_eight_players = "more than eight players";
inline constexpr std::string_view further_car_missing = "a further player's car block";

// A car runs while its run-state words (Car bytes 8 and 12) are 2 and 0.
bool car_running(physics::CarCRef car);

// Whether no car of interest runs: the chosen car (by its car place) when one is given, else the
// cars of places 0 .. player count - 1.
Result<bool> players_done(Session& session, std::optional<std::uint32_t> chosen);

// The run state (first, second) of the players' cars; with two to four players, a car that has
// finished (its finish count, Car byte 144, set) then runs (2, 2). A networked race sets only its
// own player's car. The quit question marks the cars the players leave through it.
struct NetPlayer {
    bool networked = false;
    std::uint32_t player = 0;
};
Status set_player_car_states(Session& session, const NetPlayer& net, std::uint32_t first, std::uint32_t second);

// The car block of player 0..: players 0 and 1 through their handle words (a zero or foreign
// handle is a fatal refusal), later players through their car place while below the count.
Result<std::optional<blocks_store::CarBlockWrite>> further_player_car(Session& session, std::uint32_t player);

// Whether the index names a car, and the car's number: views or players 0 and 1 through their
// handle words (0: no car, number 0), later ones as the car base word plus the index.
std::pair<bool, std::uint32_t> player_car(Session& session, std::uint32_t index);

// The race sound step's reset of one car's sound state (the state word at Car byte 1480 and its
// copy), `race_word` the race's word the car's byte 1492 takes: the camera view's step of the F1
// hot key and of the drive step's view key (nothing while byte 3386 is set).
void reset_car_sound_state(physics::CarRef car, std::uint32_t player_count, std::uint32_t race_word);

// What a view's code shows: nothing (kind 255), kind 0 with a player number, kind 1 with a flag,
// or (from a loaded replay camera layout only) kind 2, a list of cars whose value is the
// split-screen arrangement of three or four views.
struct CameraKind {
    std::uint8_t kind = 255;
    std::uint32_t value = 0;
    friend bool operator==(const CameraKind&, const CameraKind&) = default;
};
inline constexpr std::uint8_t shows_nothing = 255;
inline constexpr std::uint8_t shows_car_list = 2;
// `third_player`: the byte set while a third player races. No replay camera layout is loaded
// until the replays land, so the codes are read as they stand.
CameraKind camera_kind(std::uint8_t code, bool third_player);

// The car models 0..22 but 6 and the car itself whose ranking positions lie within 4 of the car's.
Result<std::vector<std::uint32_t>> similar_cars(Session& session, std::uint32_t model);

// The players' 268-byte front-end records with their indices: two below three players, else three
// or four.
using PlayerRecordImage = Image<268>;
// Used by: nothing (the list is "for the settings copy", whose copy in and out reach each set-up
// player's records by its place and name no list).
std::vector<std::pair<std::uint64_t, PlayerRecordImage>> players_records(Session& session);

}  // namespace zelk::race
