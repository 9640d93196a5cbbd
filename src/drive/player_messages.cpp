/*
 * Carries the cars' state between the machines of a network race, one car's turn at a time. On the
 * turn of this machine's own car it sends that car's messages and progress, then takes the
 * received messages of all players and applies them to their blocks. A computer car driven here
 * only sends its state. Any other car moves by the position steps that an earlier received message
 * left in its block. What must last between turns is in one shared message state, used under its
 * lock.
 */
#include "drive/player_messages.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "logfile/game_log.hpp"
#include "net/dropped_message.hpp"
#include "net/inboxes.hpp"
#include "net/race_message.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t slot_size = net::inbox_slot_bytes;

Status send_progress(RaceContext& context, std::int32_t clock) {
    const std::uint32_t checkpoint = context.session.current_car.read()->u32(car::checkpoint);
    const std::uint32_t percent = progress_percent(checkpoint, race::owner_shared::numsorted(context.session));
    bool send = false;
    {
        auto& state = message_state();
        std::lock_guard hold(state.lock);
        // Progress goes out the first time, whenever the percentage changes, and otherwise once in
        // 128 clocks (3, 131, 259), so that a machine that missed one is told again. The lock is
        // released before the send.
        send = !state.progress_sent || state.progress_last != percent || (clock & 0x7F) == 3;
        state.progress_sent = true;
        state.progress_last = percent;
    }
    if (!send) return ok();
    return net::send_race_message(context.net, net::message::RaceProgress{false, static_cast<std::uint8_t>(percent)});
}

Status send_car_state(RaceContext& context, std::uint32_t car, std::int32_t clock) {
    std::uint8_t kind = 0;
    // The two tests cannot both hold: a clock that is 1 modulo 256 is 1 modulo 32, never 2. Kind p
    // falls on clocks 2, 34, 66 and kind x on 1, 257; on other clocks nothing is sent.
    if ((clock & 0x1F) == 2) kind = net::message_kind_p;
    else if ((clock & 0xFF) == 1) kind = net::message_kind_x;
    else return ok();
    auto words = net::read_message_words(kind, *context.session.current_car.read());
    std::uint8_t sequence = 0;
    {
        auto& state = message_state();
        std::lock_guard hold(state.lock);
        // One counter serves all the computer cars this machine drives, so the numbers seen for a
        // single car may skip.
        state.car_state_sequence = net::next_sequence(state.car_state_sequence);
        sequence = state.car_state_sequence;
    }
    return net::send_race_message(
        context.net, net::message::CarRaceMessage{static_cast<std::uint8_t>(car), sequence,
                                                  net::TaggedPlayerMessage{kind, std::move(words), {}}});
}

// Moves the current car one step along the correction that `apply_message` left, and does nothing
// once no steps are left.
void ease_position(RaceContext& context) {
    auto car = context.session.current_car.write();
    const std::int32_t left = car->i32(car::position_steps_left);
    if (left == 0) return;
    car->set_i32(car::position_steps_left, left - 1);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t at = car::position + 4 * axis;
        // Unsigned addition wraps, so a negative step works as well: 100 plus the word of -5 gives
        // 95.
        car->set_u32(at, car->u32(at) + car->u32(car::position_step + 4 * axis));
    }
}

// Computer cars are numbered straight after the players: with 3 players and 2 bots they are cars 3
// and 4.
bool is_computer_car(net::NetStore& store, std::uint32_t car) {
    const std::uint32_t players = net_players(store);
    return car >= players && car < players + net_bots(store);
}

// The flag is shared by all players, so only the first refusal is logged while it stays set; a
// stream of bad messages cannot flood the log.
void refuse_values(std::uint32_t player) {
    auto& state = message_state();
    std::lock_guard hold(state.lock);
    if (state.refused_values_logged) return;
    state.refused_values_logged = true;
    program_log::write_line(fmt::format("net: player {}'s message has values no car could hold: not applied", player));
}

// One received message of player p: checked whole, then applied to p's car block.
void apply_message(RaceContext& context, std::uint32_t player, std::span<const std::uint8_t> message) {
    const net::PlayerMessage split = net::split_player_message(message);
    if (std::holds_alternative<net::UntaggedPlayerMessage>(split)) return;
    const auto* tagged = std::get_if<net::TaggedPlayerMessage>(&split);
    if (tagged == nullptr) return net::report_dropped_message(player, "a received message");
    // The values are checked before anything is written, since the words go straight into the
    // block the car is driven from.
    if (!net::words_pass(tagged->kind, tagged->head)) return refuse_values(player);
    // This machine's own car and the computer cars it drives take no one else's state.
    if (player == local_player(context.net) ||
        (is_computer_car(context.net, player) && drives_computer_cars(context.net)))
        return;

    auto block = race::blocks_store::network_player_car(player, context.session);
    if (!block.ok()) return net::report_dropped_message(player, block.error().text);
    physics::CarRef car = block->record();
    const std::span<const std::uint32_t> words = tagged->head;
    if (tagged->kind != net::message_kind_p) return net::write_message_words(tagged->kind, car, words);

    std::array<std::int32_t, 3> received{};
    std::array<std::int32_t, 3> own{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        received[axis] = static_cast<std::int32_t>(words[axis]);
        // The car's own position must be read before the message's words are written, as the
        // offset below is measured from it.
        own[axis] = car.i32(car::position + 4 * axis);
        car.set_i32(car::position_step + 4 * axis, received[axis]);
    }
    net::write_message_words(tagged->kind, car, words, 3);
    if (auto offset = net::position_offset(received, own, car.i32(car::step_clock))) {
        for (std::size_t axis = 0; axis < 3; ++axis) car.set_i32(car::position_step + 4 * axis, (*offset)[axis]);
        // Kind p is sent once in 32 clocks, so a correction spread over 32 steps is used up at
        // about the time the next one is due.
        car.set_i32(car::position_steps_left, 32);
    } else {
        for (std::size_t axis = 0; axis < 3; ++axis) car.set_i32(car::position + 4 * axis, received[axis]);
        // With no offset to ease by, the car jumps to the received place. The count must be
        // cleared here: `position_step` still holds the received position itself, and
        // `ease_position` would add it to the car's place.
        car.set_i32(car::position_steps_left, 0);
    }
}

}  // namespace

// The product is taken in 64 bits so that a large checkpoint number does not overflow. Checkpoint
// 7 of 24 gives 700 / 24 = 29; a count of 0 gives 0, and the cap at 100 lets the result fit the
// message's byte.
std::uint32_t progress_percent(std::uint32_t checkpoint, std::uint32_t checkpoint_count) {
    if (checkpoint_count == 0) return 0;
    const std::uint64_t percent = std::uint64_t{checkpoint} * 100 / checkpoint_count;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(percent, 100));
}

// The state is made at the first call and lasts until the program ends, so its flags outlive a
// race unless something clears them. Callers take its lock around each use.
MessageState& message_state() {
    static MessageState state;
    return state;
}

// Runs through the players in order, and each one's messages in slot order. An error stops it
// there, and the messages already applied stay applied.
Status take_messages(RaceContext& context) {
    const std::uint32_t total = net_players(context.net) + net_bots(context.net);
    if (total == 0 || total > 8) return Error::bad_input("no players, or more than the blocks' 8");
    auto taken = net::with_inboxes(context.net, [&](net::Inboxes& inboxes) { return net::take_inbox(context.net, inboxes); });
    if (!taken.ok()) return taken.error();
    const std::int32_t own = static_cast<std::int32_t>(local_player(context.net));
    // The race's copy of this machine's player number, which the network race set-up wrote.
    const std::int32_t own_copy =
        race::owner_shared::settings::read(context.session)->i32(race::settings_cell::local_car);
    for (std::uint32_t player = 0; player < total; ++player) {
        if (player >= taken->size()) return Error::bad_input("no messages handed over for a player");
        const net::TakenInbox& inbox = (*taken)[player];
        for (std::uint32_t k = 0; k < inbox.count; ++k) {
            // The end of slot k is worked out in 64 bits and checked before its bytes are touched,
            // so a count larger than the buffer is refused.
            if ((std::uint64_t{k} + 1) * slot_size > inbox.bytes.size())
                return Error::bad_input("a received message past the records");
            const std::uint8_t* slot = inbox.bytes.data() + std::size_t{k} * slot_size;
            const std::uint8_t length = slot[1];
            logfile::write_line(fmt::format("{}", own), false, 1);
            logfile::write_line(fmt::format("{}", own_copy), false, 1);
            // An empty message is skipped before the first byte of its body, `slot[2]`, is logged
            // or parsed.
            if (length == 0) {
                net::report_dropped_message(player, "a received message");
                continue;
            }
            logfile::write_line(fmt::format("{}", slot[2]), false, 1);
            logfile::write_line("rcvd fm plyr", false, 1);
            logfile::write_line(fmt::format("{}", player), true, 1);
            // The body starts after two leading bytes, the second of which is its length. That
            // byte can say up to 255, so it is capped at the room a slot has.
            apply_message(context, player, {slot + 2, std::min<std::size_t>(length, net::inbox_message_room)});
        }
    }
    return ok();
}

// `car` must be the session's current car, because the clock and the state sent are read from that
// block.
Status player_messages(RaceContext& context, std::uint32_t car) {
    if (car == local_player(context.net)) {
        const std::int32_t clock = context.session.current_car.read()->i32(car::step_clock);
        // The send times differ modulo 4: kind j at 0, kind x at 1, kind p at 2 and the repeated
        // progress at 3. No two of these scheduled sends fall on the same clock; a changed
        // percentage can still join one.
        for (const std::uint8_t kind : {net::message_kind_j, net::message_kind_p, net::message_kind_x}) {
            const bool due = kind == net::message_kind_j   ? (clock & 3) == 0
                             : kind == net::message_kind_p ? (clock & 0x1F) == 2
                                                           : (clock & 0xFF) == 1;
            if (due) ZELK_TRY(net::send_player_message(context.session, context.net, {net::message_label(kind), kind}));
        }
        ZELK_TRY(send_progress(context, clock));
        return take_messages(context);
    }
    if (is_computer_car(context.net, car) && drives_computer_cars(context.net))
        return send_car_state(context, car, context.session.current_car.read()->i32(car::step_clock));
    ease_position(context);
    return ok();
}

}  // namespace zelk::drive
