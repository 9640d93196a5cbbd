// The one writer and reader of every wire field, shared by the records and the frames: a u32, a
// run of raw bytes of fixed width, four u32s, a text, a byte string, a counted list (a u32 count,
// then the items, with room for at most 256 reserved before any is read), or a whole record,
// whose fields() give its fields in wire order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "net/dp_session/wire_cursor.hpp"

// The fields of a record in their wire order, for the one encoder and decoder of every record.
#define ZELK_WIRE_FIELDS(Record, ...)                     \
    auto fields() { return std::tie(__VA_ARGS__); }       \
    auto fields() const { return std::tie(__VA_ARGS__); } \
    friend bool operator==(const Record&, const Record&) = default;

namespace zelk::net::dp_session::wire {

// A counted list's reader reserves room for this many items at the most, whatever the count says.
inline constexpr std::size_t list_reserved = 256;

namespace fields {

template <typename T>
concept WireRecord = requires(T record) { record.fields(); };

inline void put(Bytes& out, std::uint32_t value) { put_u32(out, value); }
template <std::size_t N>
void put(Bytes& out, const std::array<std::uint8_t, N>& raw) {
    put_raw(out, raw);
}
inline void put(Bytes& out, const std::array<std::uint32_t, 4>& words) {
    for (const std::uint32_t word : words) put_u32(out, word);
}
inline void put(Bytes& out, const std::string& text) { write_text(out, text); }
inline void put(Bytes& out, const Bytes& bytes) { write_bytes(out, bytes); }
template <WireRecord T>
void put(Bytes& out, const T& record);
template <typename T>
void put(Bytes& out, const std::vector<T>& items) {
    put_u32(out, static_cast<std::uint32_t>(items.size()));
    for (const T& item : items) put(out, item);
}
template <WireRecord T>
void put(Bytes& out, const T& record) {
    std::apply([&](const auto&... field) { (put(out, field), ...); }, record.fields());
}

inline bool get(Cursor& in, std::uint32_t& value) {
    const auto word = in.u32();
    if (word) value = *word;
    return word.has_value();
}
template <std::size_t N>
bool get(Cursor& in, std::array<std::uint8_t, N>& raw) {
    const auto piece = in.take(N);
    if (piece) std::copy(piece->begin(), piece->end(), raw.begin());
    return piece.has_value();
}
inline bool get(Cursor& in, std::array<std::uint32_t, 4>& words) {
    return std::all_of(words.begin(), words.end(), [&](std::uint32_t& word) { return get(in, word); });
}
inline bool get(Cursor& in, std::string& text) {
    auto read = read_text(in);
    if (read) text = std::move(*read);
    return read.has_value();
}
inline bool get(Cursor& in, Bytes& bytes) {
    auto read = read_bytes(in);
    if (read) bytes = std::move(*read);
    return read.has_value();
}
template <WireRecord T>
bool get(Cursor& in, T& record);
template <typename T>
bool get(Cursor& in, std::vector<T>& items) {
    const auto count = in.u32();
    if (!count) return false;
    items.reserve(std::min<std::size_t>(*count, list_reserved));
    for (std::uint32_t i = 0; i < *count; ++i) {
        T item{};
        if (!get(in, item)) return false;
        items.push_back(std::move(item));
    }
    return true;
}
template <WireRecord T>
bool get(Cursor& in, T& record) {
    return std::apply([&](auto&... field) { return (get(in, field) && ...); }, record.fields());
}

template <typename T>
std::optional<T> decode(Cursor& in) {
    T record;
    if (!get(in, record)) return std::nullopt;
    return record;
}

// The alternative of a variant at a runtime index, read from the cursor.
template <typename Variant, std::size_t I = 0>
std::optional<Variant> decode_alternative(std::size_t index, Cursor& in) {
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index != I) return decode_alternative<Variant, I + 1>(index, in);
        auto record = decode<std::variant_alternative_t<I, Variant>>(in);
        if (!record) return std::nullopt;
        return Variant(std::in_place_index<I>, std::move(*record));
    } else {
        return std::nullopt;
    }
}

}  // namespace fields
}  // namespace zelk::net::dp_session::wire
