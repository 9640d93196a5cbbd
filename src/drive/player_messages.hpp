// The player messages of a network race: this machine's car sends its state (JGSM every 4
// steps, PGSM every 32, XGSM every 256) and its progress, then takes what the others sent; a
// computer car this machine drives sends car state messages; every other car eases toward the
// position last received for it. Received words are checked against what a car can hold
// before any is applied. The messages' form, fields and checks are the network's (net/).
#pragma once

#include <cstdint>
#include <mutex>

#include "drive/race_records.hpp"

namespace zelk::drive {

// The progress percentage: checkpoint x 100 / checkpoint count, at most 100 (0 with no count).
std::uint32_t progress_percent(std::uint32_t checkpoint, std::uint32_t checkpoint_count);

// The run's message state: the computer cars' sequence counter, the record of the race progress
// last sent and the flag of the once-logged refusal of values no car could hold.
struct MessageState {
    std::mutex lock;
    std::uint8_t car_state_sequence = 0;
    bool progress_sent = false;
    std::uint32_t progress_last = 0;
    bool refused_values_logged = false;
};
MessageState& message_state();

// The messages of car c at the end of its turn (only in a network race).
Status player_messages(RaceContext& context, std::uint32_t car);

// Applies the received messages of every player to the car blocks.
Status take_messages(RaceContext& context);

}  // namespace zelk::drive
