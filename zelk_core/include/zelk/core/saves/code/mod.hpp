// The text form of a save code: "ZELK:" + Base45 (RFC 9285) of the code bytes + ":". The code
// bytes are a six-byte head (version, flags, the little-endian CRC-32 of the head's first two
// bytes and everything after the check number) and the payload as raw DEFLATE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/core/saves/code/code_error.hpp"
#include "zelk/core/saves/code/game_pack.hpp"

namespace zelk::saves::code {

inline constexpr std::string_view code_prefix = "ZELK:";
inline constexpr std::string_view part_prefix = "ZELP:";
inline constexpr std::uint8_t code_version = 2;
inline constexpr std::size_t code_head_size = 6;
inline constexpr std::size_t unpacked_limit = 4'194'304;
// Longer texts are no code: the longest code written (4 MiB unpacked, in Base45) is under 6.3
// million characters, and pasted line breaks fit in the rest.
inline constexpr std::size_t code_text_limit = 8'388'608;

// The reflected CRC-32 of zlib and PNG.
std::uint32_t code_crc32(std::span<const std::uint8_t> bytes);
std::uint32_t code_crc32(std::string_view text);

std::string base45_encode(std::span<const std::uint8_t> bytes);
// None for a length of remainder 1 after division by 3, a character outside the alphabet, or a
// group past its value.
std::optional<CodeBytes> base45_decode(std::string_view text);

// Raw DEFLATE at zlib's strongest level.
CodeBytes deflate_payload(std::span<const std::uint8_t> payload);

// The code text of a head with these version and flags bytes over compressed bytes.
std::string code_text(std::uint8_t version, std::uint8_t flags, std::span<const std::uint8_t> compressed);

std::string make_save_code(const GatheredSaves& saves);
CodeResult<ReadSaveCode> read_save_code(std::string_view text);

}  // namespace zelk::saves::code
