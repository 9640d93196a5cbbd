// The eight-car replay's step: while recording, the current car's moving state goes into the
// step table at the record step; while playing, the state kept for the play step is put back
// into the car. Only cars that take part in the replay (flagged in its car list) are served.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/race/replay_v2/state_stream.hpp"

namespace zelk::drive {

// A step's record is the replay's state record: a slot a car, its present word and the 40 state
// words as full values in the state's order.
inline constexpr std::size_t step_slot_size = race::replay_v2::state_slot_size;
inline constexpr std::size_t step_record_size = race::replay_v2::state_record_size;
inline constexpr std::string_view step_past_hundred = "a replay step past the second's hundred";

using StepRecord = race::replay_v2::StateRecord;

// The step table behind its lock. A holder that fails while holding it marks the lock broken;
// later holders take it all the same.
struct StepTable {
    PoisonLock lock;
    std::vector<StepRecord> records;
};

// The cars that take part: bit c set when an entry i with i mod 8 = c has bit 3 of its byte 28.
std::uint8_t taking_part(const std::vector<Image<32>>& list);

struct ReplayStepState {
    std::uint8_t eight_car = 0;
    std::uint32_t mode = 0;         // 1 records, 2 plays
    std::uint32_t current_car = 0;  // the blocks store's current-car word
    const std::optional<std::vector<Image<32>>>* car_list = nullptr;
    std::uint32_t record_step = 0, play_step = 0;
};

// The 160 bytes of state of a car block (its replay record's places), and back.
std::array<std::uint8_t, 160> car_step_state(std::span<const std::uint8_t> car);
void put_car_step_state(std::span<const std::uint8_t, 160> state, std::span<std::uint8_t> car);

// The 160 bytes as the replay keeps them: each word through its stream form and back.
std::array<std::uint8_t, 160> kept_step_state(const std::array<std::uint8_t, 160>& state);

// One step for the current car's block `car`: recording, the car's state is kept and the car
// takes it back as kept; playing, the state kept for the step is put into the car.
Status replay_v2_step(StepTable& table, const ReplayStepState& state, std::span<std::uint8_t> car);

}  // namespace zelk::drive
