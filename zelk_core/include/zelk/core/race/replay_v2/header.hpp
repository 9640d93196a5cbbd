// The replay's head and header: the 1,072-byte file head (magic, version, start time, name and
// the header image), the race's 1,080-byte `ReplayHeader` record, the image's word mapping from
// the record and back, and the seal of the record's first 256 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::race::replay_v2 {

inline constexpr std::size_t head_size = 1072;
namespace head {
inline constexpr std::size_t magic = 0, zero = 4, version = 8, start_time = 12, name = 16, name_size = 32,
                             image = 48, notes_length = 432;
}
using ReplayHead = Image<head_size>;

// The `ReplayHeader` record's fields (byte offsets).
inline constexpr std::size_t header_record_size = 1080;
namespace header {
inline constexpr std::size_t check_word = 0, layout_mark = 4, start_time = 5, season_code = 9, driver_name = 13,
                             race_choice = 45, names_flags = 46, six_settings = 50, seven_settings = 64,
                             patch_bytes = 71, sealed_size = 256, door_number = 296;
inline constexpr std::size_t track = 960, game_mode = 964, players = 968, cars = 972, car_models = 976,
                             sound_state = 992, settings_words = 996, arcade_start = 1004, arcade_cars = 1008,
                             arcade_random = 1012, game_over = 1016, patch_marker = 1024, patch_words = 1028;
inline constexpr std::size_t patch_count = 13;
inline constexpr std::uint8_t layout_mark_value = 6;
inline constexpr std::uint32_t patch_marker_value = 6;
// The widths the thirteen patch parameters are cut to in the sealed part, from byte 71.
inline constexpr std::size_t patch_widths[patch_count] = {1, 1, 1, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2};
}  // namespace header
using ReplayHeader = Image<header_record_size>;

inline constexpr std::string_view past_sealed_header = "past the replay's sealed header";

// Writes a value of `width` bytes, little-endian, at a sealed-part offset; a value that would
// pass byte 255 writes nothing and is refused.
Status put_sealed(ReplayHeader& record, std::size_t offset, std::uint32_t value, std::size_t width);

// The header image (1,024 bytes) of the record: words 0-15 from bytes 960-1023, 16-79 from 0-255,
// 80 from 1024, 81-93 from 1028-1079, 94-255 from 296-943.
Image<1024> header_image(const ReplayHeader& record);
// Puts as many whole words of an image back into the record as it holds, by the same mapping.
void unpack_header_image(std::span<const std::uint8_t> image, ReplayHeader& record);

// The check word of record words 1-62: a running value rotated and added word by word.
std::uint32_t check_word(const ReplayHeader& record);

// DES (FIPS 46-3) in CBC mode over whole 8-byte blocks, each taken as a little-endian 64-bit value
// whose most significant bit is DES bit 1; the key is read the same way.
void seal_blocks(std::span<std::uint8_t> bytes, std::uint64_t key);
// The key of the sealed part: eight lower-case letters read as a little-endian word.
std::uint64_t seal_key();
// Stores the check word as word 0 and enciphers the sealed part in place; gives the check word.
std::uint32_t seal_header(ReplayHeader& record);

// Car 1's result code for the seal: -1 while its state word is 0, -2 when it is 1, else its
// result word when negative, else its race time capped at 35,999,999.
std::int32_t result_code(std::uint32_t state_word, std::int32_t result_word, std::uint32_t race_time);
// ror32(R xor K, K mod 32).
std::uint32_t seal_word(std::int32_t result, std::uint32_t key);

}  // namespace zelk::race::replay_v2
