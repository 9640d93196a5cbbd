// The refusal texts that several steps of a view's drawing share.
#pragma once

#include <string_view>

namespace zelk::race::frame_draw {

// Holds refusal texts as views of string literals, which stay valid for the whole run.
// car_lights.cpp turns four of them into bad-input errors, for a wrong car index, snapshot, car
// count or car place.
inline constexpr std::string_view more_than_eight = "more than eight race cars";
inline constexpr std::string_view null_car_block = "a null car block";
inline constexpr std::string_view view_past_four = "a view past the four";
inline constexpr std::string_view snapshot_outside = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view car_past_blocks = "a car past the blocks";
inline constexpr std::string_view no_race_cars = "no race cars or more than eight";
inline constexpr std::string_view more_than_16_lamps = "more than 16 lamps";

}  // namespace zelk::race::frame_draw
