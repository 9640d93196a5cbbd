#include "zelk/demo/input_tape.hpp"

#include <memory>

#include "drive/player_input.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::test {

drive::InputRecord taped_input(const InputTape& tape, std::uint32_t car, std::uint32_t step) {
    drive::InputRecord record;
    const TapeInput* taken = nullptr;
    for (const TapeInput& entry : tape)
        if (entry.car == car && entry.from_step <= step && (taken == nullptr || entry.from_step >= taken->from_step))
            taken = &entry;
    if (taken != nullptr) {
        record.a = taken->a;
        record.keys = taken->keys;
        record.b = taken->b;
        record.c = taken->c;
    }
    return record;
}

void use_input_tape(drive::RaceHooks& hooks, input::InputStore& store, InputTape tape) {
    auto shared = std::make_shared<const InputTape>(std::move(tape));
    hooks.read_player_input = [shared, &store](drive::RaceContext& context) -> Status {
        using namespace race::blocks_store;
        const std::uint32_t car = blocks_store_ref(context.session)->u32(word_at(current_car_word));
        if (car < race::owner_shared::player_count(context.session) && car < input::player_count) {
            const drive::InputRecord taped = taped_input(*shared, car, context.race.race_ticks);
            input::set_state_words(store.players[car], {taped.b, taped.c, taped.a, taped.keys});
        }
        return drive::read_player_input(context, store);
    };
}

InputTape scripted_tape(std::uint32_t players) {
    // The start comes 9 s in (the countdown's last digit at 8 s): the engine is held at full
    // throttle until then; first gear is taken at the start and the car drives on at a light
    // throttle along the start's straight to its middle, then steers a little to the left, as
    // much as takes it round the demo stage's loop (60 m across) at that pace.
    // Every key word says "no gear chosen" in bits 8..11 (14): the gearbox then takes the gear
    // keys, not a direct choice of neutral.
    constexpr std::uint32_t no_gear_choice = 14u << 8;
    constexpr std::uint32_t gear_up = 0x1;
    // The demo car's steering sensitivity is its set-up's 0, which scales a steering request by a
    // quarter: the loop's -52 turns its wheels by 13/256 of full lock.
    constexpr std::int32_t full = 0x1FF, light = 30, round_the_loop = -52;
    InputTape tape;
    for (std::uint32_t car = 0; car < players; ++car) {
        tape.push_back({0, car, full, no_gear_choice, 0, 0});
        tape.push_back({900, car, light, no_gear_choice | gear_up, 0, 0});
        tape.push_back({910, car, light, no_gear_choice, 0, 0});
        tape.push_back({1180, car, light, no_gear_choice, round_the_loop, 0});
    }
    return tape;
}

}  // namespace zelk::test
