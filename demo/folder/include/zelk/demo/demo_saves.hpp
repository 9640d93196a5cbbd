// A player's saves for the demo folder, made from the save files' formats: saved games in slots
// 3 and 7 (a single rally under way, one player, the 180 drivers' table), a named car set-up in
// slot 2, the best-times file var/hst.dat whose lists hold the computer drivers' times with
// one record of player 1 ranked among them, and a named replay in replay slot 0 (a race on the
// folder's sprint, recorded as demo_replay.hpp says). The folder's
// save code (the options menu's "Save code" page) carries all but the replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// Player 1's record in the best-times file: in the image of `image` (0 to 5: tables 1, 2, 3, 4, 7
// and 8 of the file, as a save code numbers them), the first place of list `list`, ahead of the
// computer drivers' times.
struct DemoPlayerTime {
    std::size_t image = 3;
    std::size_t list = 0;
    std::uint32_t time = 1'362;  // on stage 1-1's loop, inside its list's best
    std::string_view holder = "Ada";
};
inline constexpr DemoPlayerTime demo_player_time{};

// The slots the saves fill.
inline constexpr std::uint8_t demo_game_slots[] = {3, 7};
inline constexpr std::uint8_t demo_set_up_slot = 2;
// The set-up slot's six words ("Tarmac sprint"), in the file's order: tyres, brake balance, ride
// height, suspension, steering, gear ratio. A tarmac set-up in the values the service area gives,
// the project's choice: slicks (tyre 0) and the second gear ratio where a fresh player's car has
// tyre 3 and ratio 2, the car lower and stiffer, the brakes a little to the front.
inline constexpr std::uint32_t demo_set_up_words[6] = {0, 60, 30, 80, 55, 1};
// The named replay in replay slot 0.
inline constexpr std::uint8_t demo_replay_slot = 0;
inline constexpr std::string_view demo_replay_name = "Sprint replay";

// Where each of the best-times file's six images starts and its record size.
struct BestImagePlace {
    std::size_t at = 0, size = 0, record = 0;
};
BestImagePlace best_image_place(std::size_t image);

// A saved game's file: a single rally under way, one player (named entry 1), stage `stage` of the
// first event, and the 180 drivers, each with its name entry and its times so far.
std::vector<std::uint8_t> demo_saved_game(std::uint8_t slot, std::string_view name, std::uint32_t stage);

// The best-times file's head, written at the saves' time; a little-endian word or a text put into
// a file's bytes.
std::vector<std::uint8_t> best_times_head();
void put_save_word(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
void put_save_text(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text);

// The saves' files (reader `saves`), to add to a demo folder's.
std::vector<FolderFile> demo_saves();

}  // namespace zelk::test
