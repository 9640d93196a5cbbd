// The race messages a networked race's machines send one another every step: a kind's words
// copied out of a car record by its field list, each field with the check a received word must
// pass before anything of the message is written into a car.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "net/message.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/blocks.hpp"

namespace zelk {
struct Session;
}

namespace zelk::net {

struct NetStore;

inline constexpr std::uint8_t message_kind_j = 0;
inline constexpr std::uint8_t message_kind_p = 1;
inline constexpr std::uint8_t message_kind_x = 2;

// A field is a word (sent and applied as it is) or a byte (sent widened, applied as 1 for any
// word that is not 0).
enum class FieldValue : std::uint8_t { Word, Byte };

// The check classes: 0 any word; 1 -1 ..= 7; 2, 3 and 6 the word's bits as a float with the sign
// cleared at most 2.0, 10,000,000.0 and 999,999,995,904.0 (a NaN fails); 4 a signed magnitude
// below 0x40000001; 5 unsigned below 5145.
struct PlayerMessageField {
    std::uint16_t offset;
    FieldValue value;
    std::uint8_t check;
};

// The field list of a kind (0 J, 1 P, 2 X).
std::span<const PlayerMessageField> message_fields(std::uint8_t kind);
// The label a kind is sent with: "send j", "send p", "send x".
std::string_view message_label(std::uint8_t kind);

bool passes_check(std::uint8_t check, std::uint32_t word);
// Whether every word (as many as both the words and the kind's list have) passes its check.
bool words_pass(std::uint8_t kind, std::span<const std::uint32_t> words);

std::vector<std::uint32_t> read_message_words(std::uint8_t kind, ImageCRef<blocks::car_size> car);
// Writes the words through the kind's fields from field `first` on.
void write_message_words(std::uint8_t kind, ImageRef<blocks::car_size> car, std::span<const std::uint32_t> words,
                         std::size_t first = 0);

// The next value of a sequence counter: (previous + 1) OR 0x80.
constexpr std::uint8_t next_sequence(std::uint8_t previous) {
    return static_cast<std::uint8_t>((previous + 1) | 0x80);
}

// How a received position is blended in: the per-step offset (each axis's wrapping difference
// shifted right by 5), or none when the positions lie 655,360 or more apart and the state word
// is 1000 or more.
std::optional<std::array<std::int32_t, 3>> position_offset(std::array<std::int32_t, 3> received,
                                                           std::array<std::int32_t, 3> local, std::int32_t state);

// A session message's bytes, or "a message longer than the buffer's 0x100 bytes" past 256.
Result<Bytes> encode_race_message(const NetMessage& message);
// Sends to the race group, or to every player while the race group id is 0.
void send_to_race(NetStore& store, std::span<const std::uint8_t> bytes);
// The two in turn.
Status send_race_message(NetStore& store, const NetMessage& message);

struct SendRequest {
    std::string_view label;  // "send j", "send p" or "send x" (a NUL at its end is left out)
    std::uint8_t kind = 0;
};

// Sends this machine's player's race message of the kind, read from the current-car record, with
// the next value of the own player's counter; its tag and words are left in the blocks store's
// message buffer. A failed send keeps the counter as it was.
Status send_player_message(Session& session, NetStore& store, const SendRequest& request);

}  // namespace zelk::net
