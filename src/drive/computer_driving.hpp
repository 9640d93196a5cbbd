// The computer's driving of a car, and the input step every car takes first: the input record
// into the car's input words and the controls record, the lights and view keys, and then, for a
// computer car, a target speed from the bends of the checkpoint line ahead, a look-ahead point
// on that line shifted by a lane offset, the steering toward it and a watch that backs the car
// out when it has stopped moving. Everything here works on the current car's record; the
// checkpoint line comes in as readers so that the rules run on any course.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/computer_driving_record.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::drive {

inline constexpr std::string_view no_checkpoints_to_drive = "no checkpoints for the computer's driving";
inline constexpr std::string_view no_checkpoint_indices = "no checkpoints (the tables' indices would be -1)";

// The race set-up's computer-driving record and drive settings (the race cells').
using ComputerDriving = race::ComputerDrivingRecord;
using race::DriveSettings;

// The checkpoint line ahead as the computer sees it: checkpoint c's point (x, z), its direction
// (a 32-bit binary angle) and bytes 10 and 11 of its course record. Numbers given are already
// limited to the line.
struct CheckpointLine {
    std::uint32_t count = 0;
    std::function<Result<std::array<std::int32_t, 2>>(std::uint32_t c)> point;
    std::function<Result<std::uint32_t>(std::uint32_t c)> direction;
    std::function<Result<std::array<std::uint8_t, 2>>(std::uint32_t c)> widths;
};

// The fixed floats the computer reads of the physics constants.
struct DrivingConstants {
    float pace_floor = 0.0f;
    float pace_ceiling = 1.0f;
    float steering_gain = 256.0f;
    float unit_factor = 65536.0f;
    float zero_length = 0.0f;  // the length that normalising refuses
};

// The input record's words and the controls record: steering, throttle, brake, handbrake,
// gear up, gear down and the direction word (left alone here).
struct CarInputs {
    std::int32_t throttle = 0;
    std::uint32_t keys = 0;
    std::int32_t steering = 0;
    std::int32_t brake = 0;
};
using Controls = std::array<std::int32_t, 7>;

// Whether the current car is driven by the computer: a computer car of a network race, every
// car while the blocks store's word at byte 4904 is set (the credits race's word), or a computer
// driver in race mode 2.
struct DrivenBy {
    std::uint8_t networked = 0;
    std::uint32_t players = 0, bots = 0;
    std::uint32_t current_car = 0;
    std::uint32_t computer_word = 0;
    std::uint32_t race_mode = 0;
};
bool is_computer_driven(const DrivenBy& by, ImageCRef<blocks::car_size> car);

// Whether the computer may drive the car yet: 800 run ticks and upright enough (never for NaN).
bool computer_may_drive(ImageCRef<blocks::car_size> car, float upright_threshold);

// What the turn of one car needs beside its record.
struct ComputerTurn {
    DrivenBy by;
    std::uint32_t player_count = 1;
    std::uint32_t replay_mode = 0;
    std::int32_t car0_checkpoint = 0;
    DriveSettings settings;
    DrivingConstants constants;
    std::uint32_t* previous_keys = nullptr;  // the Session's word of the last step's keys
};

// The input step of every car and, for a computer car, the computer's driving, into `controls`.
Status drive_computer_car(ComputerDriving& record, ImageRef<blocks::car_size> car, const CarInputs& input,
                          Controls& controls, const ComputerTurn& turn, const CheckpointLine& line);

// The computer's driving alone (the pace, the outputs and the controls record), for a car that
// is computer-driven.
Status drive_by_computer(ComputerDriving& record, ImageRef<blocks::car_size> car, Controls& controls,
                         const ComputerTurn& turn, const CheckpointLine& line);

}  // namespace zelk::drive
