// While a replay plays, the viewers' cameras come from the replay: each car's camera wish (from
// the eight camera bytes car 0 carries, or the wishes of cars 4 to 7) becomes a camera mode,
// chosen at random among the camera records of a class where the wish names only a class; the
// players' option bits go to the cars the views show, and the view switches to the race.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::drive {

inline constexpr std::string_view wish_past_work = "a replay camera wish past the replay work";
inline constexpr std::string_view no_camera_mode = "no camera mode the wish stops at";

// A car's camera fields.
struct CarCamera {
    std::uint32_t pending_1 = 0, pending_2 = 0;  // p1 nview, car1 gv: the camera mode
    std::uint32_t camera_690 = 0;                // car1camt
    std::uint32_t step_clock = 0;                // alive ti
    std::uint32_t option_bits = 0;               // c1overbt
    std::uint8_t camera_flag = 0;
};

// The camera mode each of the viewer's 47 cameras asks for, as the replay work starts. No game
// data gives it: the project's choice. Camera 0, the one every recording starts on, is the chase
// camera behind the car; then the nearer and farther chase cameras, the bumper, the bonnet, the
// front and the in-car cameras, and the other fixed modes in their order; no trackside mode and
// no class pick (the demo courses have no camera places), the last seven the chase ones again.
inline constexpr std::array<std::uint32_t, 47> first_camera_wishes{
    5,  4,  6,  0,  1,  32, 2,  3,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 50, 51, 4,  5,  6,  35, 36, 37, 38};

// The replay work's wish table and the camera-change blocks (players 1 to 4, then cars 5 to 8).
struct ReplayWork {
    std::array<std::uint32_t, 47> wishes = first_camera_wishes;
    std::array<std::uint32_t, 4> change_blocks{};
    std::array<std::uint32_t, 4> later_change_blocks{};
};

struct ReplayCameraInputs {
    std::array<std::uint8_t, 8> camera_bytes{};  // car 0's
    std::array<std::uint32_t, 4> later_wishes{};  // cars 4 to 7, in the block store
    std::uint8_t four_car = 0;
    std::uint32_t block = 0;  // the replay block being played (rpchunk)
    std::array<std::uint32_t, 52> camera_classes{};
    std::uint32_t car0_kind = 0, car1_kind = 0;
    std::uint32_t players = 1;
    // Option bits: players 1 and 2's values, the view code's kind and car count, the players' car
    // word (two halves), the cars taking part, the views and the further players' offset.
    std::uint32_t option_h = 0, option_m = 0;
    std::function<std::array<std::uint32_t, 2>(std::uint32_t view_code)> camera_kind;
    std::uint32_t players_car_word = 0x00010000;
    std::uint8_t taking_part = 0;
    std::uint32_t views = 1;
    std::uint32_t further_offset = 0;
};

// What the step writes besides the cars and the replay work.
struct ReplayCameraWords {
    std::array<std::uint32_t, 2> cameras{};  // Cameras 1 and 2: the eight camera bytes
    std::uint8_t view_1_on = 0, view_2_on = 0, after_credits = 0, view_switch = 0;
};

// The camera step over cars 0 and 1 (0 to 7 with the four-car flag). The random word steps
// after each wait for the thread's turn.
Status replay_cameras(ReplayWork& work, const ReplayCameraInputs& in, std::span<CarCamera, 8> cars,
                      std::uint32_t& random, const std::function<void()>& wait_for_turn, ReplayCameraWords& words);

}  // namespace zelk::drive
