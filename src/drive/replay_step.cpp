/*
 * Moves forty chosen words between a car block and a table of steps. When recording, the block
 * becomes a car record, the words are picked out at their record offsets, passed through the
 * stream form, stored and written back into the block. When playing, the stored words go straight
 * into the block. The table's lock is held from before the car list is read until the step
 * returns.
 */
#include "drive/replay_step.hpp"

#include <cstring>

#include "drive/replay_state.hpp"

namespace zelk::drive {

std::uint8_t taking_part(const std::vector<Image<32>>& list) {
    std::uint8_t mask = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if ((list[i].u8(28) & 0x08) != 0) mask |= static_cast<std::uint8_t>(1u << (i % 8));
    return mask;
}

std::array<std::uint8_t, 160> car_step_state(std::span<const std::uint8_t> record) {
    std::array<std::uint8_t, 160> state{};
    // The offsets count bytes in a car record, not in a car block, so the block is converted
    // first.
    for (std::size_t w = 0; w < race::replay_v2::state_words; ++w)
        std::memcpy(state.data() + 4 * w, record.data() + race::replay_v2::state_word_offsets[w], 4);
    return state;
}

void put_car_step_state(std::span<const std::uint8_t, 160> state, std::span<std::uint8_t> car) {
    // Words whose home is a byte, a tag-and-value pair or nothing have no block word to go to and
    // are passed over; the block keeps its own values there.
    for (std::size_t w = 0; w < race::replay_v2::state_words; ++w)
        if (const auto block = replay_state::block_of_record(race::replay_v2::state_word_offsets[w]))
            std::memcpy(car.data() + *block, state.data() + 4 * w, 4);
}

std::array<std::uint8_t, 160> kept_step_state(const std::array<std::uint8_t, 160>& state) {
    race::replay_v2::CarStateWords words{};
    std::memcpy(words.data(), state.data(), state.size());
    words = race::replay_v2::full_form(race::replay_v2::stream_form(words));
    std::array<std::uint8_t, 160> kept{};
    std::memcpy(kept.data(), words.data(), kept.size());
    return kept;
}

Status replay_v2_step(StepTable& table, const ReplayStepState& s, std::span<std::uint8_t> car) {
    if (s.eight_car == 0 || (s.mode != 1 && s.mode != 2) || s.current_car > 7) return ok();
    PoisonGuard guard(table.lock);
    if (s.car_list == nullptr || !s.car_list->has_value() || (*s.car_list)->empty()) return ok();
    if ((taking_part(**s.car_list) & (1u << s.current_car)) == 0) return ok();
    const std::size_t slot = s.current_car * step_slot_size;
    if (s.mode == 1) {
        if (s.record_step >= 100) return Error::bad_input(std::string(step_past_hundred));
        const auto record = replay_state::car_record(ImageCRef<blocks::car_size>(car.data()));
        // Steps jumped over are filled with zeros, so their present word is 0 and playing them
        // changes nothing: recording step 5 into an empty table makes six records, five of them
        // blank.
        if (table.records.size() < s.record_step + 1) table.records.resize(s.record_step + 1, StepRecord{});
        StepRecord& step = table.records[s.record_step];
        const std::uint32_t present = 1;
        std::memcpy(step.data() + slot, &present, 4);
        // The replay keeps most of a car's words to 1/1024 (their stream form): the car races on
        // with its words as kept, so that its play-back, fed the kept words, goes on from the
        // same state as the race did.
        const auto state = kept_step_state(car_step_state(record.all()));
        std::memcpy(step.data() + slot + 4, state.data(), state.size());
        put_car_step_state(state, car);
        return ok();
    }
    // Playing past the last recorded step is no error: the car keeps the state it has.
    if (s.play_step >= table.records.size()) return ok();
    const StepRecord& step = table.records[s.play_step];
    std::uint32_t present = 0;
    std::memcpy(&present, step.data() + slot, 4);
    if (present != 1) return ok();
    put_car_step_state(std::span<const std::uint8_t, 160>(step.data() + slot + 4, 160), car);
    return ok();
}

}  // namespace zelk::drive
