// A full-form replay's notes: a stream of chunks (a u32 tag of four ASCII bytes in file order, a
// u32 length, the data, zeros up to a multiple of 4) that say who drove each car, which cars the
// blocks' state stream carries, the block shape, the rival list and the league table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::race::replay_v2 {

// A car's kinds: bit 0 a player's car, bit 3 a car driven over the network.
inline constexpr std::int32_t first_local_player = 21, other_local_player = 5, remote_player = 9,
                              computer_car = 6, network_computer_car = 10;

struct CarEntry {
    std::string name;  // the game's 8-bit characters
    std::int32_t model = 0;
    std::int32_t kind = 0;
    friend bool operator==(const CarEntry&, const CarEntry&) = default;
};
using CarsList = std::vector<CarEntry>;
using Rival = std::array<std::uint32_t, 3>;

// The league table: a 32-byte and an 8-byte head part, then sixteen rows of ten u32 times.
inline constexpr std::size_t league_size = 680;

struct NotesSource {
    CarsList cars;
    bool block_shape_valid = false;  // set by the reader when the block shape matched
    std::optional<std::vector<Rival>> rivals;
    bool league_present = false;
    std::array<std::uint8_t, league_size> league{};
    friend bool operator==(const NotesSource&, const NotesSource&) = default;
};

// The tags as u32 words: the four ASCII bytes in file order.
constexpr std::uint32_t tag_of(std::string_view four) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(four[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(four[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(four[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(four[3])) << 24;
}
inline constexpr std::uint32_t cars_tag = tag_of("CARS"), blocks_tag = tag_of("BLKS"), rivals_tag = tag_of("RIVL"),
                               league_tag = tag_of("LEAG"), next_tag = tag_of("NEXT");
inline constexpr std::string_view next_text =
    "sound: every car's gear, engine revs and speeds are in STATE_AT; split screen: layout 10 shows every local "
    "player";
static_assert(next_text.size() == 113);

// The block shape of the `BLKS` chunk, word 3 (the flagged cars) aside.
inline constexpr std::uint32_t block_image_size = 63732, block_shape_word_1 = 4, frames_per_block = 100,
                               state_stream_room = 42000, index_room = 5400;
inline constexpr std::size_t most_cars = 8, most_rivals = 90, car_entry_size = 48;

// Appends one chunk with its padding.
void push_chunk(std::vector<std::uint8_t>& stream, std::uint32_t tag, std::span<const std::uint8_t> data);

// `CARS`, `BLKS`, then `RIVL` with a rival list, `LEAG` with a league, and `NEXT`.
std::vector<std::uint8_t> write_replay_notes(const NotesSource& source);

// The notes of a stream, or none: a stream under 8 bytes, a chunk past the end, a `CARS` count
// above 8 or short of its entries, no `CARS` chunk or no valid block shape. A later chunk of a
// tag replaces an earlier one; unknown tags are skipped.
std::optional<NotesSource> read_chunks(std::span<const std::uint8_t> bytes);

// Bit (i mod 8) for each entry i whose kind has bit 3: the cars the state stream carries.
std::uint8_t flagged_car_bits(const CarsList& cars);

// The indices, ascending, of the entries whose kind has bit 0 (the player cars), at most eight.
std::vector<std::uint32_t> player_entries(const CarsList& cars);

// Whether any car is driven over the network, and then bit (i mod 8) for each player car i.
struct NetworkMask {
    bool networked = false;
    std::uint8_t mask = 0;
    friend bool operator==(const NetworkMask&, const NetworkMask&) = default;
};
NetworkMask network_player_mask(const CarsList& cars);

// The layout kind for the replay's player cars: the chooser's kind for their number and the
// request, where a group (2) stands only for player cars 0, 1, 2 ... in order, 3 to 8 of them;
// else 255.
using LayoutChooser = std::function<std::uint8_t(std::uint32_t players, std::uint32_t request)>;
std::uint8_t player_layout(const CarsList& cars, std::uint32_t request, const LayoutChooser& chooser);

}  // namespace zelk::race::replay_v2
