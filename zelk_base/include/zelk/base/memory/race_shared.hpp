// The shared race record: the race variables and the best line's words of the race owners, as a
// byte image in the game's layout (byte positions within the record). Only the fields that the
// course loading reads and writes are named here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::sections::race_shared {

inline constexpr std::size_t mud_colours = 0;      // 256 words
inline constexpr std::size_t surface_shares = 1024;  // 16 i32
inline constexpr std::size_t camera_1_count = 1280;
inline constexpr std::size_t camera_2_count = 1284;
inline constexpr std::size_t ground_blend_1 = 1304;  // point 4's ground blends, from the wheel surfaces
inline constexpr std::size_t ground_blend_0 = 1308;
inline constexpr std::size_t numblo = 1332;
inline constexpr std::size_t numsorted = 1336;
inline constexpr std::size_t numsortedm1 = 1340;
inline constexpr std::size_t line_tag = 1344;
inline constexpr std::size_t map_anchor_count = 1348;
inline constexpr std::size_t track_number = 1352;
inline constexpr std::size_t course_direction = 1356;
inline constexpr std::size_t mipmapping = 1360;
inline constexpr std::size_t game_mode = 1364;
inline constexpr std::size_t race_words = 1372;  // five words the credits and test launches set
inline constexpr std::size_t rally_number = 1396;
inline constexpr std::size_t stage_number = 1400;
inline constexpr std::size_t player_slots = 1088;  // 8 words
inline constexpr std::size_t car_models = 1120;    // 8 words: the model of each car
inline constexpr std::size_t gearboxes = 1152;     // 8 words
inline constexpr std::size_t word_1480 = 1480;  // -1 before the last replay plays
inline constexpr std::size_t word_1512 = 1512;  // cleared before every race loop
inline constexpr std::size_t car_count = 1520;
inline constexpr std::size_t player_count = 1524;
inline constexpr std::size_t mode_word = 1528;  // 1 in the arcade and the editor's free play
inline constexpr std::size_t local_car = 1536;     // the local player's car in a networked race
inline constexpr std::size_t finish_object = 1972;  // 1 + the slot of object 122 (else 121), 0: none
inline constexpr std::size_t stage_object = 1976;  // the object of object slot 64
inline constexpr std::size_t word_1980 = 1980;  // cleared by a developer launch before its race
inline constexpr std::size_t colour_ramps_on = 1988;  // byte: the colour ramps follow the course's lamps
inline constexpr std::size_t extra_plates = 1989;     // byte: the race asks for the extra plates
inline constexpr std::size_t credits_byte = 1990;     // byte: set by the credits race's settings
inline constexpr std::size_t size = 1992;

constexpr std::size_t car_model(std::size_t car) {
    return car_models + 4 * car;
}
static_assert(car_model(7) + 4 == gearboxes);
static_assert(player_count + 4 <= size);

}  // namespace zelk::sections::race_shared

namespace zelk::sections {
using RaceShared = Image<race_shared::size>;
}

// The start place: the checkpoint and the 16.16 share of the way to the next one that a car is
// placed at (the checkpoint word is also the one the split crossing keeps), and the place it
// gave: the heading and the x, height and z of the point 0.7 above the line there.
namespace zelk::sections::start_place {
inline constexpr std::size_t checkpoint = 0;
inline constexpr std::size_t share = 4;
inline constexpr std::size_t heading = 8;
inline constexpr std::size_t x = 12;
inline constexpr std::size_t height = 16;
inline constexpr std::size_t z = 20;
inline constexpr std::size_t size = 24;
}  // namespace zelk::sections::start_place

namespace zelk::sections {
using StartPlace = Image<start_place::size>;
}
