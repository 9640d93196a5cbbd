// A replay's starting state and its car records. A car record is the first 1,668 bytes of a car
// block, word for word, with the replay's own forms of its flags, three-state fields and
// optional values, and the words a replay does not keep written as 0. The starting state holds
// the records of cars 0 to 3, the blocks store's eight place records and its race record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::drive::replay_state {

inline constexpr std::size_t car_record_size = 1668;
inline constexpr std::size_t place_record_size = 120;
inline constexpr std::size_t race_record_size = 1024;
inline constexpr std::size_t starting_state_size = 10256;
inline constexpr std::size_t kept_state_size = 8656;  // before the 1,600 zero bytes
inline constexpr std::size_t places_at = 4 * car_record_size;
inline constexpr std::size_t race_record_at = places_at + 8 * place_record_size;
static_assert(race_record_at + race_record_size == kept_state_size);

enum class StoreRecord : std::uint32_t { place = 1, race = 2 };

// The car record of a car block, and the block's fields put back from a record (the words a
// record does not keep are left as the block holds them). The record names its fields at its own
// offsets; each is carried from and to the field's place in the block.
Image<car_record_size> car_record(ImageCRef<blocks::car_size> car);
void write_car(ImageCRef<blocks::car_size> car, std::span<std::uint8_t, car_record_size> out);
void read_car(std::span<const std::uint8_t, car_record_size> record, ImageRef<blocks::car_size> car);
// The block byte of the word that a record word carries one for one, if any.
std::optional<std::size_t> block_of_record(std::size_t record_at);

// A place record (120 bytes) or the race record (1,024 bytes, its words 32, 75-77, 177-180 and
// 193-196 written as 0 and left alone when read) at the offset of the buffer.
void write_store_record(std::span<std::uint8_t> buffer, std::size_t offset, StoreRecord kind,
                        std::span<const std::uint8_t> record);
void read_store_record(std::span<const std::uint8_t> buffer, std::size_t offset, StoreRecord kind,
                       std::span<std::uint8_t> record);

// The 10,256-byte starting state.
std::vector<std::uint8_t> take_starting_state(std::array<ImageCRef<blocks::car_size>, 4> cars,
                                              std::span<const std::uint8_t> place_records,
                                              std::span<const std::uint8_t> race_record);

}  // namespace zelk::drive::replay_state
