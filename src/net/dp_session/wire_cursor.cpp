/*
 * Reads and appends the protocol's basic fields. Reads come down to Cursor::take, which holds the
 * one bounds check and moves the position; the length-prefixed readers and writers are built from
 * the u32 and raw ones, so both directions agree on the layout.
 */
#include "net/dp_session/wire_cursor.hpp"

#include <cstring>

#include "zelk/base/text/trim.hpp"

namespace zelk::net::dp_session::wire {

std::optional<std::span<const std::uint8_t>> Cursor::take(std::size_t n) {
    // Compared with what remains instead of adding n to at_, so a huge n cannot wrap round. At 6
    // of 10 bytes, n = 5 gives none and at_ stays 6.
    if (n > remaining()) return std::nullopt;
    const auto piece = bytes_.subspan(at_, n);
    at_ += n;
    return piece;
}

std::optional<std::uint8_t> Cursor::u8() {
    const auto piece = take(1);
    if (!piece) return std::nullopt;
    return (*piece)[0];
}

std::optional<std::uint32_t> Cursor::u32() {
    const auto piece = take(4);
    if (!piece) return std::nullopt;
    std::uint32_t value;
    std::memcpy(&value, piece->data(), 4);
    return value;
}

std::optional<Bytes> read_bytes(Cursor& cursor) {
    const auto count = cursor.u32();
    if (!count) return std::nullopt;
    // The count is checked before anything is copied, so a false one allocates nothing. On failure
    // the four count bytes stay consumed.
    const auto piece = cursor.take(*count);
    if (!piece) return std::nullopt;
    return Bytes(piece->begin(), piece->end());
}

std::optional<std::string> read_text(Cursor& cursor) {
    const auto bytes = read_bytes(cursor);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!text::is_utf8(text)) return std::nullopt;
    return text;
}

void put_u8(Bytes& out, std::uint8_t value) { out.push_back(value); }

void put_u32(Bytes& out, std::uint32_t value) {
    // Lowest byte first: 0x20000 goes out as 00 00 02 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_raw(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void write_bytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    put_u32(out, static_cast<std::uint32_t>(bytes.size()));
    put_raw(out, bytes);
}

void write_text(Bytes& out, std::string_view text) {
    write_bytes(out, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace zelk::net::dp_session::wire
