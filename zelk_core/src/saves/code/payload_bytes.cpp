/*
 * Holds the byte-level writing and reading that the payload sections are built from. The put
 * functions append to a growing buffer, and PayloadReader moves a position through a fixed span,
 * so fields must be read in the order they were written. Its errors come in two kinds: damaged for
 * bytes that run out or a malformed number, refused for a well-formed value outside what the
 * caller allows.
 */
#include "saves/code/payload_bytes.hpp"

#include <algorithm>

namespace zelk::saves::code {

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Zero takes one byte and the largest value five.
void put_number(CodeBytes& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void put_u32(CodeBytes& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void put_bytes(CodeBytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void put_run(CodeBytes& out, std::span<const std::uint8_t> bytes) {
    put_number(out, static_cast<std::uint32_t>(bytes.size()));
    put_bytes(out, bytes);
}

// The caller must make sure that four bytes are there, as nothing is checked here.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// Bytes before the first zero must not be control characters below 0x20. Without a zero the whole
// field counts, and an empty name passes.
bool is_time_name(std::span<const std::uint8_t> name) {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return std::all_of(name.begin(), end, [](std::uint8_t b) { return b >= 0x20; });
}

bool is_name(std::span<const std::uint8_t> name) {
    return std::find(name.begin(), name.end(), std::uint8_t{0}) != name.end() && is_time_name(name);
}

CodeResult<std::uint8_t> PayloadReader::byte() {
    if (left() < 1) return SaveCodeError::damaged(ends_too_soon);
    return bytes_[at_++];
}

CodeResult<std::uint32_t> PayloadReader::u32() {
    const auto field = ZELK_TRY(bytes(4));
    return u32_at(field, 0);
}

CodeResult<std::span<const std::uint8_t>> PayloadReader::bytes(std::size_t count) {
    // Compares with what is left instead of adding to the position, so a huge count cannot
    // overflow. The position stays put on failure.
    if (left() < count) return SaveCodeError::damaged(ends_too_soon);
    // A view, not a copy: it is valid as long as the payload is.
    const auto field = bytes_.subspan(at_, count);
    at_ += count;
    return field;
}

CodeResult<CodeName> PayloadReader::name(std::string_view refusal) {
    const auto field = ZELK_TRY(bytes(32));
    if (!is_name(field)) return SaveCodeError::refused(refusal);
    CodeName name;
    std::copy(field.begin(), field.end(), name.begin());
    return name;
}

CodeResult<std::uint32_t> PayloadReader::number() {
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t b = ZELK_TRY(byte());
        value |= std::uint32_t{b & 0x7Fu} << (7 * k);
        if ((b & 0x80) == 0) return value;
    }
    const std::uint8_t last = ZELK_TRY(byte());
    // Four bytes gave 28 bits, so the fifth may add just 4 more, a value up to 15. A set top bit
    // here would announce a sixth byte.
    if ((last & 0x7F) > 15) return SaveCodeError::damaged(number_too_large);
    if (last & 0x80) return SaveCodeError::damaged(number_too_long);
    return value | std::uint32_t{last} << 28;
}

CodeResult<std::uint32_t> PayloadReader::count(std::uint32_t most, std::string_view refusal) {
    const std::uint32_t value = ZELK_TRY(number());
    if (value > most) return SaveCodeError::refused(refusal);
    return value;
}

CodeResult<std::span<const std::uint8_t>> PayloadReader::run(std::size_t most) {
    const std::uint32_t length = ZELK_TRY(number());
    // A length above the caller's limit is refused; one within it but past the payload's end is
    // reported as damaged by bytes.
    if (length > most) return SaveCodeError::refused(run_too_long);
    return bytes(length);
}

}  // namespace zelk::saves::code
