#include "drive/player_input.hpp"

#include <memory>

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"

#include "input/store.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

std::int32_t nonlinear_steering(std::int32_t steering) {
    const auto a = static_cast<std::uint32_t>(steering);
    const std::int32_t square = static_cast<std::int32_t>(a * a) >> 8;
    const std::int32_t sign = steering >> 30 | 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign) * static_cast<std::uint32_t>(square));
}

namespace {

void set_words(InputRecord& record, std::int32_t a, std::uint32_t keys, std::int32_t b, std::int32_t c) {
    record.a = a;
    record.keys = keys;
    record.b = b;
    record.c = c;
}

// The state words of this machine's input device `player` as the race's input record.
Status read_device_record(RaceContext& context, input::InputStore& store, std::uint32_t player) {
    if (player >= input::player_count) return Error::bad_input("an input device past the table");
    InputRecord& record = context.input;
    const input::StateWords words = input::state_words(store.players[player]);
    record.a = words.accelerate;
    record.keys = words.word | context.race.pressed_buttons[player];
    record.b = words.steering;
    if (store.steering.read().nonlinear_steering != 0) record.b = nonlinear_steering(record.b);
    record.c = words.brake;
    return ok();
}

// A network race's input of car `car`: this machine's car takes its player's (the fixed words
// behind the quit question) and leaves them in its block's controls words, which its messages
// carry to the other machines; every other car drives by the words its machine's messages left
// in its block. A car without a block takes none.
Status read_network_record(RaceContext& context, input::InputStore& store, std::uint32_t car) {
    InputRecord& record = context.input;
    auto block = race::blocks_store::network_player_car(car, context.session);
    const bool own = car == local_player(context.net);
    if (own && steps_while_waiting().load()) {
        set_words(record, 0, 4, 0, 256);
    } else if (own) {
        ZELK_TRY(read_device_record(context, store, 0));
    } else if (block.ok()) {
        const physics::CarRef words = block->record();
        set_words(record, words.i32(car::network_controls), words.u32(car::network_controls + 4),
                  words.i32(car::network_controls + 8), words.i32(car::network_controls + 12));
        return ok();
    } else {
        set_words(record, 0, 0, 0, 0);
        return ok();
    }
    if (!block.ok()) return ok();
    physics::CarRef words = block->record();
    words.set_i32(car::network_controls, record.a);
    words.set_u32(car::network_controls + 4, record.keys);
    words.set_i32(car::network_controls + 8, record.b);
    words.set_i32(car::network_controls + 12, record.c);
    return ok();
}

}  // namespace

Status read_player_input(RaceContext& context, input::InputStore& store) {
    using namespace race::blocks_store;
    const std::uint32_t car = blocks_store_ref(context.session)->u32(word_at(current_car_word));
    if (car > 7) return Error::bad_input("a current car past 7");
    if (drive::networked(context.net)) return read_network_record(context, store, car);
    // This machine's players drive cars 0 and up.
    if (car >= race::owner_shared::player_count(context.session)) {
        set_words(context.input, 0, 0, 0, 0);
        return ok();
    }
    return read_device_record(context, store, car);
}

void use_player_input(RaceHooks& hooks, input::InputStore& store) {
    hooks.read_player_input = [&store](RaceContext& context) { return read_player_input(context, store); };
}

}  // namespace zelk::drive
