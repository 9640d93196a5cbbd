#include "drive/player_messages.hpp"

#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

using R = Reader;

constexpr MessageField jgsm_fields[] = {
    {3344, R::Signed, 0}, {3348, R::Signed, 0}, {3352, R::Signed, 0}, {3356, R::Signed, 0}};

constexpr MessageField xgsm_fields[] = {
    {80, R::Float, 2},  {84, R::Float, 2},  {88, R::Float, 2},  {92, R::Float, 2},  {96, R::Float, 2},
    {100, R::Float, 2}, {104, R::Float, 2}, {108, R::Float, 2}, {3367, R::Byte, 0},
};

constexpr MessageField pgsm_fields[] = {
    // The position: integers whose check reads their bits as a float.
    {216, R::Float, 6}, {220, R::Float, 6}, {224, R::Float, 6},
    // The orientation vectors.
    {152, R::Float, 2}, {156, R::Float, 2}, {160, R::Float, 2}, {164, R::Float, 2}, {168, R::Float, 2},
    {172, R::Float, 2}, {176, R::Float, 2}, {180, R::Float, 2}, {184, R::Float, 2}, {188, R::Float, 2},
    {192, R::Float, 2}, {196, R::Float, 2},
    // The world velocity and the car-frame speed, then the spin.
    {312, R::Float, 3}, {316, R::Float, 3}, {320, R::Float, 3}, {324, R::Float, 3}, {328, R::Float, 3},
    {332, R::Float, 3}, {296, R::Float, 3}, {300, R::Float, 3}, {304, R::Float, 3},
    // Checkpoint, route checkpoint, gear, engine speed, the two drive speeds.
    {128, R::Signed, 5}, {124, R::Signed, 5}, {364, R::Unsigned, 1}, {368, R::Float, 3}, {336, R::Float, 3},
    {340, R::Float, 3},
    {1352, R::Float, 2}, {1356, R::Float, 2}, {1360, R::Float, 2}, {1364, R::Float, 2},
    // Throttle, brake, handbrake, steering A and B.
    {1408, R::Signed, 4}, {1412, R::Signed, 4}, {1416, R::Signed, 4}, {1420, R::Signed, 4}, {1424, R::Signed, 4},
    {388, R::Signed, 0},
};
static_assert(std::size(pgsm_fields) == 40);

constexpr MessageKind kinds[] = {
    {"JGSM", "send j", jgsm_fields},
    {"PGSM", "send p", pgsm_fields},
    {"XGSM", "send x", xgsm_fields},
};

constexpr std::size_t slot_size = 256;
constexpr std::size_t slot_message_room = 254;
constexpr std::uint8_t message_player = 6;
constexpr std::uint8_t message_car_state = 7;
constexpr std::uint8_t message_progress = 5;
constexpr std::size_t message_room = 0x100;
constexpr std::int64_t near_distance = 0xA0000;

bool float_within(std::uint32_t word, float limit) {
    const float value = std::bit_cast<float>(word);
    return !std::isnan(value) && std::fabs(value) <= limit;
}

std::uint32_t tag_word(std::string_view tag) {
    std::uint32_t word = 0;
    std::memcpy(&word, tag.data(), 4);
    return word;
}

void write_field(ImageRef<blocks::car_size> car, const MessageField& field, std::uint32_t word) {
    if (field.reader == R::Byte) car.set_u8(field.offset, word != 0 ? 1 : 0);
    else car.set_u32(field.offset, word);
}

Status send_bytes(RaceContext& context, std::vector<std::uint8_t> bytes) {
    if (bytes.size() > message_room) return Error::bad_input("a message longer than the buffer's 0x100 bytes");
    const std::uint32_t id = context.net.session_player_id;
    if (context.net.send) context.net.send(id != 0 ? 2 : 0, id, std::move(bytes));
    return ok();
}

Status send_player_message(RaceContext& context, std::uint32_t kind) {
    const MessageKind& shape = message_kind(kind);
    std::vector<std::uint32_t> words;
    std::int32_t clock = 0;
    {
        auto car = context.session.current_car.read();
        words = read_message_words(kind, *car);
        clock = car->i32(car::step_clock);
    }
    logfile::write_line(shape.log_name, false, 1);
    logfile::write_line(fmt::format("{}", context.net.local_player), false, 1);
    logfile::write_line(fmt::format("{}", clock), true, 1);
    context.net.last_sent.assign(1, tag_word(shape.tag));
    context.net.last_sent.insert(context.net.last_sent.end(), words.begin(), words.end());
    context.net.sequence = static_cast<std::uint8_t>((context.net.sequence + 1) | 0x80);
    return send_bytes(context, encode_player_message(message_player, std::nullopt, context.net.sequence, kind, words));
}

Status send_progress(RaceContext& context, std::int32_t clock) {
    const std::uint32_t checkpoint = context.session.current_car.read()->u32(car::checkpoint);
    const std::uint32_t percent = progress_percent(checkpoint, race::owner_shared::numsorted(context.session));
    bool send = false;
    {
        auto& state = message_state();
        std::lock_guard hold(state.lock);
        send = !state.progress_sent || state.progress_last != percent || (clock & 0x7F) == 3;
        state.progress_sent = true;
        state.progress_last = percent;
    }
    if (!send) return ok();
    return send_bytes(context, {message_progress, static_cast<std::uint8_t>(percent)});
}

Status send_car_state(RaceContext& context, std::uint32_t car, std::int32_t clock) {
    std::uint32_t kind = 0;
    if ((clock & 0x1F) == 2) kind = 1;
    else if ((clock & 0xFF) == 1) kind = 2;
    else return ok();
    const auto words = read_message_words(kind, *context.session.current_car.read());
    std::uint8_t sequence = 0;
    {
        auto& state = message_state();
        std::lock_guard hold(state.lock);
        state.car_state_sequence = static_cast<std::uint8_t>((state.car_state_sequence + 1) | 0x80);
        sequence = state.car_state_sequence;
    }
    return send_bytes(context, encode_player_message(message_car_state, static_cast<std::uint8_t>(car), sequence,
                                                     kind, words));
}

void ease_position(RaceContext& context) {
    auto car = context.session.current_car.write();
    const std::int32_t left = car->i32(car::position_steps_left);
    if (left == 0) return;
    car->set_i32(car::position_steps_left, left - 1);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t at = car::position + 4 * axis;
        car->set_u32(at, car->u32(at) + car->u32(car::position_step + 4 * axis));
    }
}

bool drives_computer_cars(RaceNet& net) {
    std::lock_guard hold(net.session_flags_lock);
    return (net.session_flags & 0x10) != 0;
}

bool is_computer_car(const RaceNet& net, std::uint32_t car) {
    return car >= net.players && car < net.players + net.bots;
}

// One received message of player p: checked whole, then applied to p's car block.
void apply_message(RaceContext& context, std::uint32_t player, std::span<const std::uint8_t> message) {
    const SplitMessage split = split_player_message(message);
    if (split.form == SplitMessage::Form::Unknown) return;
    if (split.form == SplitMessage::Form::Raw) return message_refusal(player, "a received message");
    const MessageKind& shape = message_kind(split.kind);
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        if (passes_check(shape.fields[i].check, split.words[i])) continue;
        auto& state = message_state();
        std::lock_guard hold(state.lock);
        if (!state.refused_values_logged) {
            state.refused_values_logged = true;
            program_log::write_line(
                fmt::format("net: player {}'s message has values no car could hold: not applied", player));
        }
        return;
    }
    // This machine's own car and the computer cars it drives take no one else's state.
    if (player == context.net.local_player ||
        (is_computer_car(context.net, player) && drives_computer_cars(context.net)))
        return;

    using namespace race::blocks_store;
    const std::uint32_t handle = blocks_store_ref(context.session)->u32(word_at(car_places_word + player));
    if (handle == no_car) return message_refusal(player, "the network player's car");
    const std::uint32_t number = checked_handle_car(handle);
    auto cars = session::car_blocks_mut(context.session);
    physics::CarRef car(cars->data() + number * blocks::car_size);
    if (split.kind != 1) {
        for (std::size_t i = 0; i < shape.fields.size(); ++i) write_field(car, shape.fields[i], split.words[i]);
        return;
    }
    std::array<std::int32_t, 3> received{};
    std::array<std::int32_t, 3> own{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        received[axis] = static_cast<std::int32_t>(split.words[axis]);
        own[axis] = car.i32(car::position + 4 * axis);
        car.set_i32(car::position_step + 4 * axis, received[axis]);
    }
    for (std::size_t i = 3; i < shape.fields.size(); ++i) write_field(car, shape.fields[i], split.words[i]);
    if (auto offset = position_offset(received, own, car.i32(car::step_clock))) {
        for (std::size_t axis = 0; axis < 3; ++axis) car.set_i32(car::position_step + 4 * axis, (*offset)[axis]);
        car.set_i32(car::position_steps_left, 32);
    } else {
        for (std::size_t axis = 0; axis < 3; ++axis) car.set_i32(car::position + 4 * axis, received[axis]);
        car.set_i32(car::position_steps_left, 0);
    }
}

}  // namespace

const MessageKind& message_kind(std::uint32_t kind) {
    return kinds[kind];
}

bool passes_check(std::uint8_t check, std::uint32_t word) {
    switch (check) {
        case 1: return word + 1 <= 8;
        case 2: return float_within(word, 2.0f);
        case 3: return float_within(word, 10000000.0f);
        case 4: {
            const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(word));
            return (value < 0 ? -value : value) <= 0x40000000;
        }
        case 5: return word < 5145;
        case 6: return float_within(word, 999999995904.0f);
        default: return true;
    }
}

std::vector<std::uint32_t> read_message_words(std::uint32_t kind, ImageCRef<blocks::car_size> car) {
    std::vector<std::uint32_t> words;
    for (const auto& field : message_kind(kind).fields)
        words.push_back(field.reader == R::Byte ? car.u8(field.offset) : car.u32(field.offset));
    return words;
}

std::uint32_t progress_percent(std::uint32_t checkpoint, std::uint32_t checkpoint_count) {
    if (checkpoint_count == 0) return 0;
    const std::uint64_t percent = std::uint64_t{checkpoint} * 100 / checkpoint_count;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(percent, 100));
}

MessageState& message_state() {
    static MessageState state;
    return state;
}

std::vector<std::uint8_t> encode_player_message(std::uint8_t message_kind_byte, std::optional<std::uint8_t> car,
                                                std::uint8_t sequence, std::uint32_t kind,
                                                std::span<const std::uint32_t> words) {
    std::vector<std::uint8_t> bytes{message_kind_byte};
    if (car) bytes.push_back(*car);
    bytes.push_back(sequence);
    const std::string_view tag = message_kind(kind).tag;
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    for (std::uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    return bytes;
}

SplitMessage split_player_message(std::span<const std::uint8_t> bytes) {
    SplitMessage split;
    if (bytes.size() < 4) return split;
    const std::string_view tag(reinterpret_cast<const char*>(bytes.data()), 4);
    std::optional<std::uint32_t> kind;
    for (std::uint32_t k = 0; k < std::size(kinds); ++k)
        if (kinds[k].tag == tag) kind = k;
    if (!kind) {
        split.form = SplitMessage::Form::Unknown;
        return split;
    }
    const std::size_t count = kinds[*kind].fields.size();
    if (bytes.size() < 4 + 4 * count) return split;
    split.form = SplitMessage::Form::Player;
    split.kind = *kind;
    split.words.resize(count);
    std::memcpy(split.words.data(), bytes.data() + 4, 4 * count);
    return split;
}

std::optional<std::array<std::int32_t, 3>> position_offset(std::array<std::int32_t, 3> received,
                                                           std::array<std::int32_t, 3> own, std::int32_t step_clock) {
    std::int64_t square = 0;
    std::array<std::int32_t, 3> offset{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::int64_t d = std::int64_t{received[axis]} - own[axis];
        square += d * d;
        const auto wrapped =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(received[axis]) - static_cast<std::uint32_t>(own[axis]));
        offset[axis] = wrapped >> 5;
    }
    if (square < near_distance * near_distance || step_clock < 1000) return offset;
    return std::nullopt;
}

void message_refusal(std::uint32_t player, std::string_view reason) {
    program_log::write_line(fmt::format("net: a message of player {} cannot be used and is dropped: {}", player + 1, reason));
}

Status take_messages(RaceContext& context) {
    const std::uint32_t total = context.net.players + context.net.bots;
    if (total == 0 || total > 8) return Error::bad_input("no players, or more than the blocks' 8");
    std::array<RaceNet::Inbox, 8> taken;
    {
        std::lock_guard hold(context.net.inbox_lock);
        for (std::size_t p = 0; p < taken.size(); ++p) taken[p] = std::exchange(context.net.inboxes[p], {});
    }
    for (std::uint32_t player = 0; player < total; ++player) {
        const auto& inbox = taken[player];
        for (std::uint32_t k = 0; k < inbox.slots; ++k) {
            if ((std::uint64_t{k} + 1) * slot_size > inbox.bytes.size())
                return Error::bad_input("a received message past the records");
            const std::uint8_t* slot = inbox.bytes.data() + std::size_t{k} * slot_size;
            const std::uint8_t length = slot[1];
            logfile::write_line(fmt::format("{}", static_cast<std::int32_t>(context.net.local_player)), false, 1);
            logfile::write_line(fmt::format("{}", static_cast<std::int32_t>(context.race.local_player_copy)), false, 1);
            if (length == 0) {
                message_refusal(player, "a received message");
                continue;
            }
            logfile::write_line(fmt::format("{}", slot[2]), false, 1);
            logfile::write_line("rcvd fm plyr", false, 1);
            logfile::write_line(fmt::format("{}", player), true, 1);
            apply_message(context, player, {slot + 2, std::min<std::size_t>(length, slot_message_room)});
        }
    }
    return ok();
}

Status player_messages(RaceContext& context, std::uint32_t car) {
    if (car == context.net.local_player) {
        const std::int32_t clock = context.session.current_car.read()->i32(car::step_clock);
        if ((clock & 3) == 0) ZELK_TRY(send_player_message(context, 0));
        if ((clock & 0x1F) == 2) ZELK_TRY(send_player_message(context, 1));
        if ((clock & 0xFF) == 1) ZELK_TRY(send_player_message(context, 2));
        ZELK_TRY(send_progress(context, clock));
        return take_messages(context);
    }
    if (is_computer_car(context.net, car) && drives_computer_cars(context.net))
        return send_car_state(context, car, context.session.current_car.read()->i32(car::step_clock));
    ease_position(context);
    return ok();
}

}  // namespace zelk::drive
