/*
 * Moves race data between car records and messages by table. A kind's field list gives, word by
 * word, the car offset, the width and the check, and the same list serves reading, checking and
 * writing, so a word's place in the message is its place in the list. For sending,
 * send_player_message reads the car, leaves a copy in the blocks store, encodes it behind a
 * sequence byte and hands it to send_to_race. For receiving, words_pass has to come before
 * write_message_words, which checks nothing itself.
 */
#include "net/race_message.hpp"

#include <bit>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "net/send.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::net {
namespace {

using V = FieldValue;

constexpr PlayerMessageField j_fields[] = {{3344, V::Word, 0}, {3348, V::Word, 0}, {3352, V::Word, 0}, {3356, V::Word, 0}};

constexpr PlayerMessageField p_fields[] = {
    // The position: signed whole numbers, so checked as integers (read as floats, every small
    // negative place would be a NaN and the car's messages dropped wherever it drove there).
    {216, V::Word, 4}, {220, V::Word, 4}, {224, V::Word, 4},
    // The orientation vectors.
    {152, V::Word, 2}, {156, V::Word, 2}, {160, V::Word, 2}, {164, V::Word, 2}, {168, V::Word, 2}, {172, V::Word, 2},
    {176, V::Word, 2}, {180, V::Word, 2}, {184, V::Word, 2}, {188, V::Word, 2}, {192, V::Word, 2}, {196, V::Word, 2},
    // The world velocity and the car-frame speed, then the spin.
    {312, V::Word, 3}, {316, V::Word, 3}, {320, V::Word, 3}, {324, V::Word, 3}, {328, V::Word, 3}, {332, V::Word, 3},
    {296, V::Word, 3}, {300, V::Word, 3}, {304, V::Word, 3},
    // Checkpoint, route checkpoint, gear, engine speed, the two drive speeds.
    {128, V::Word, 5}, {124, V::Word, 5}, {364, V::Word, 1}, {368, V::Word, 3}, {336, V::Word, 3}, {340, V::Word, 3},
    {1352, V::Word, 2}, {1356, V::Word, 2}, {1360, V::Word, 2}, {1364, V::Word, 2},
    // Throttle, brake, handbrake, steering A and B.
    {1408, V::Word, 4}, {1412, V::Word, 4}, {1416, V::Word, 4}, {1420, V::Word, 4}, {1424, V::Word, 4},
    {388, V::Word, 0},
};
// split_player_message reads 40 head words for this kind; with a list of another length, words and
// fields would no longer pair up.
static_assert(std::size(p_fields) == 40);

constexpr PlayerMessageField x_fields[] = {
    {80, V::Word, 2},  {84, V::Word, 2},  {88, V::Word, 2},  {92, V::Word, 2}, {96, V::Word, 2},
    {100, V::Word, 2}, {104, V::Word, 2}, {108, V::Word, 2}, {3367, V::Byte, 0},
};

struct KindShape {
    std::span<const PlayerMessageField> fields;
    std::string_view label;
};
// Indexed by kind, so the order must match player_message_tags: J, P, X.
constexpr KindShape kind_shapes[] = {{j_fields, "send j"}, {p_fields, "send p"}, {x_fields, "send x"}};

// The byte offset in the blocks store where send_player_message leaves the tag, with the words
// from 1540 on.
constexpr std::size_t message_buffer = 1536;
constexpr std::size_t longest_race_message = 0x100;
constexpr double far_apart = 655360.0;

const KindShape& shape_of(std::uint8_t kind) {
    if (kind >= std::size(kind_shapes)) panic("a race message of a kind past the three");
    return kind_shapes[kind];
}

bool float_at_most(std::uint32_t word, float limit) {
    // Clearing the top bit drops the sign: 0xC0000000 (-2.0) becomes 2.0 and passes a limit of
    // 2.0. Infinity is above the limits in use and fails.
    const float magnitude = std::bit_cast<float>(word & 0x7FFFFFFFu);
    return !std::isnan(magnitude) && magnitude <= limit;
}

}  // namespace

std::span<const PlayerMessageField> message_fields(std::uint8_t kind) { return shape_of(kind).fields; }
std::string_view message_label(std::uint8_t kind) { return shape_of(kind).label; }

bool passes_check(std::uint8_t check, std::uint32_t word) {
    switch (check) {
        // Adding 1 wraps 0xFFFFFFFF (-1) to 0, so one unsigned comparison takes -1 to 7.
        case 1: return word + 1 <= 8;
        case 2: return float_at_most(word, 2.0f);
        case 3: return float_at_most(word, 10000000.0f);
        case 4: {
            // Widened to 64 bits because the lowest 32-bit value, -2147483648, has no 32-bit
            // negation.
            const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(word));
            return (value < 0 ? -value : value) < 0x40000001;
        }
        case 5: return word < 5145;
        case 6: return float_at_most(word, 999999995904.0f);
        default: return true;
    }
}

bool words_pass(std::uint8_t kind, std::span<const std::uint32_t> words) {
    const auto fields = message_fields(kind);
    for (std::size_t i = 0; i < std::min(fields.size(), words.size()); ++i)
        if (!passes_check(fields[i].check, words[i])) return false;
    return true;
}

std::vector<std::uint32_t> read_message_words(std::uint8_t kind, ImageCRef<blocks::car_size> car) {
    std::vector<std::uint32_t> words;
    for (const PlayerMessageField& field : message_fields(kind))
        words.push_back(field.value == V::Byte ? car.u8(field.offset) : car.u32(field.offset));
    return words;
}

void write_message_words(std::uint8_t kind, ImageRef<blocks::car_size> car, std::span<const std::uint32_t> words,
                         std::size_t first) {
    const auto fields = message_fields(kind);
    // Starting at first keeps words and fields paired: first = 3 for kind P skips the three
    // position words and writes the rest.
    for (std::size_t i = first; i < std::min(fields.size(), words.size()); ++i) {
        if (fields[i].value == V::Byte) car.set_u8(fields[i].offset, words[i] != 0 ? 1 : 0);
        else car.set_u32(fields[i].offset, words[i]);
    }
}

std::optional<std::array<std::int32_t, 3>> position_offset(std::array<std::int32_t, 3> received,
                                                           std::array<std::int32_t, 3> local, std::int32_t state) {
    std::array<std::int32_t, 3> d{};
    // Subtracted as unsigned, so a difference past the signed range wraps instead of overflowing.
    for (std::size_t axis = 0; axis < 3; ++axis)
        d[axis] = static_cast<std::int32_t>(static_cast<std::uint32_t>(received[axis]) - static_cast<std::uint32_t>(local[axis]));
    const double dx = d[0], dy = d[1], dz = d[2];
    const double distance = std::sqrt((dy * dy + dz * dz) + dx * dx);
    // A distance of exactly 655,360 counts as far.
    const bool far = !(distance < far_apart);
    // State 1000 gives 0 and refuses a far position; 999 gives -1 and lets it through.
    const auto past_start = static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1000u);
    if (far && past_start >= 0) return std::nullopt;
    // The shift rounds down, not toward zero: 64 gives 2, -1 gives -1.
    return std::array<std::int32_t, 3>{d[0] >> 5, d[1] >> 5, d[2] >> 5};
}

Result<Bytes> encode_race_message(const NetMessage& message) {
    Bytes bytes = encode_message(message);
    if (bytes.size() > longest_race_message) return Error::bad_input("a message longer than the buffer's 0x100 bytes");
    return bytes;
}

void send_to_race(NetStore& store, std::span<const std::uint8_t> bytes) {
    const std::uint32_t group = store.race_group_id;
    if (group != 0) send_to_player(store, 2, group, bytes);
    else send_to_player(store, 0, 0, bytes);
}

Status send_race_message(NetStore& store, const NetMessage& message) {
    auto bytes = encode_race_message(message);
    if (!bytes) return bytes.error();
    send_to_race(store, *bytes);
    return ok();
}

Status send_player_message(Session& session, NetStore& store, const SendRequest& request) {
    auto car = session.current_car.write();
    std::string_view label = request.label;
    if (!label.empty() && label.back() == '\0') label.remove_suffix(1);
    const std::uint32_t current =
        race::blocks_store::blocks_store_ref(session)->u32(race::blocks_store::word_at(race::blocks_store::current_car_word));
    logfile::write_line(label, false, 1);
    logfile::write_line(fmt::format("{}", store::own_slot(store)), false, 1);
    logfile::write_line(fmt::format("{}", current), true, 1);

    // Reading the words also vets the kind: one past 2 panics here, before its tag is looked up.
    std::vector<std::uint32_t> words = read_message_words(request.kind, *car);
    {
        // The inner scope gives the mutable borrow back before the message is encoded and sent.
        auto blocks = race::blocks_store::borrow_blocks_store_mut(session);
        const std::string_view tag = player_message_tags.substr(std::size_t{request.kind} * 4, 4);
        blocks->put_text(message_buffer, tag);
        for (std::size_t i = 0; i < words.size(); ++i) blocks->set_u32(message_buffer + 4 + 4 * i, words[i]);
    }
    // From 0 the next value is 0x81; 0xFF wraps to 0x80, so the top bit stays set, as an own race
    // message's first byte needs.
    const std::uint8_t sequence = next_sequence(store::race_message_sequence(store));
    auto bytes = encode_race_message(
        message::OwnRaceMessage{sequence, TaggedPlayerMessage{request.kind, std::move(words), {}}});
    if (!bytes) return bytes.error();
    // Stored after encoding has succeeded, so a refused message uses up no sequence value.
    store::set_race_message_sequence(store, sequence);
    send_to_race(store, *bytes);
    return ok();
}

}  // namespace zelk::net
