#include "drive/player_input.hpp"
#include "drive/race_net.hpp"

#include <memory>

#include "input/store.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

std::int32_t nonlinear_steering(std::int32_t steering) {
    const auto a = static_cast<std::uint32_t>(steering);
    const std::int32_t square = static_cast<std::int32_t>(a * a) >> 8;
    const std::int32_t sign = steering >> 30 | 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign) * static_cast<std::uint32_t>(square));
}

Status read_player_input(RaceContext& context, input::InputStore& store) {
    using namespace race::blocks_store;
    const std::uint32_t car = blocks_store_ref(context.session)->u32(word_at(current_car_word));
    if (car > 7) return Error::bad_input("a current car past 7");
    InputRecord& record = context.input;
    const bool networked = drive::networked(context.net);
    if (networked && steps_while_waiting().load() && car == local_player(context.net)) {
        record.a = 0;
        record.keys = 4;
        record.b = 0;
        record.c = 256;
        return ok();
    }
    // This machine's players drive cars 0 and up; in a network race its one player drives its car.
    std::optional<std::uint32_t> player;
    if (networked) {
        if (car == local_player(context.net)) player = 0;
    } else if (car < race::owner_shared::player_count(context.session)) {
        player = car;
    }
    if (!player) {
        record.a = 0;
        record.keys = 0;
        record.b = 0;
        record.c = 0;
        return ok();
    }
    if (*player >= input::player_count) return Error::bad_input("an input device past the table");
    const input::StateWords words = input::state_words(store.players[*player]);
    record.a = words.accelerate;
    record.keys = words.word;
    record.b = words.steering;
    if (store.steering.read().nonlinear_steering != 0) record.b = nonlinear_steering(record.b);
    record.c = words.brake;
    return ok();
}

void use_player_input(RaceHooks& hooks, input::InputStore& store) {
    hooks.read_player_input = [&store](RaceContext& context) { return read_player_input(context, store); };
}

}  // namespace zelk::drive
