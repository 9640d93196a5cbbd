// The joins through which the race the program runs draws its cars: the car models' records as
// the views read them, and the frame's car-parts step that turns each car's snapshot into the
// car-parts record (wheel and body matrices, part and lamp bytes) the car drawing reads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "hud/frame/frame_owner.hpp"
#include "race/car_parts/car_parts.hpp"

namespace zelk::drive {

// No game data gives the car model rows (no file of the game folder holds them): each model
// whose 164-byte row came as zeros gets, in the views' copy `models` (34
// records of 308 bytes), a row that names no part (the part words at 16..60 -1). Its damage mask
// (64) allows every part; the two masks a car's drawing word chooses (72 for a car drawn from
// outside, in any view, the car's own player's among them; 68 for the view from the car) allow
// group 0 alone, the body's, so that what a car carries in its other groups for the car screens
// (the demo cars' front-end box) is not drawn in a race. A row of zeros names group 0 as the
// damaged part, the lamp and both lamp pairs, and so hides the car. Rows the data filled, the raw group masks at 0..12 and the light
// records at 164.. are left as they are.
void name_no_parts_in_empty_rows(std::span<std::uint8_t> models);

// What the frame's car-parts step keeps from frame to frame: the car frame and wheel records it
// works in and the car drawing record's matrix it leaves.
struct CarPartsRecords {
    Image<race::car_frame_size> car_frame;
    Image<race::wheel_record_size> wheels;
    x87::Matrix4 drawing_matrix{};
    CarPartsRecords();
};

// The frame's car-parts step over the session, for `car_count` race cars: the blocks store's car
// places, the taken snapshots (each car's matrix with its place as the translation row: the
// orientation the snapshot copies holds none), the session's car model records, the physics
// record's idle revs as the needle's floor; the car-parts store and each car block's steering
// and mask words written.
Status run_car_parts(Session& session, CarPartsRecords& records, std::uint32_t car_count);

}  // namespace zelk::drive
