// The eye places of the views from the car for car models whose row the game's data left empty.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zelk::physics {

// A car model's camera words, the first 11 of its record (the in-car anchors of camera records 1
// to 3).
using ModelCameraWords = std::array<std::uint32_t, 11>;

// No file of the game folder gives the car model rows: a model whose row came as zeros would put
// the eye of every view from the car at the car's middle, at the floor of its body, and the bonnet
// view, which draws the car as it is seen from outside, would show the body's floor from below as
// a bar across the road. Such a model takes these words instead, the project's choice, made for
// the demo folder's cars (a 2 m body over the wheels, 2 m long and 2 m wide):
// - the driver's view (record 2): inside the body, left of the middle at a seated head's height;
// - the dashboard view (record 3): inside the body, over the middle and further forward, its
//   first offset turn a little down;
// - the bonnet view (record 1): over the roof near its front, so that the roof's front shows under
//   the eye below the road ahead.
// Integer words are in 65,536ths of a metre, the float words in metres (record 3's turn in whole
// turns); the physics record's in-car height is taken off the heights of records 2 and 3 as ever.
ModelCameraWords empty_row_camera_words();

// Whether a model's row (its first 164 bytes) came as zeros.
bool empty_model_row(std::span<const std::uint8_t> row);

}  // namespace zelk::physics
