#include "net/dp_session/wire_records.hpp"

#include <algorithm>
#include <concepts>

namespace zelk::net::dp_session::wire {

namespace {

// One field of each wire form: a u32, 16 raw bytes, four u32s, a text, a byte string, a list of
// u32s (count first), or a whole record.
template <typename T>
concept WireRecord = requires(T record) { record.fields(); };

void put_field(Bytes& out, std::uint32_t value) { put_u32(out, value); }
void put_field(Bytes& out, const Id16& id) { put_raw(out, id); }
void put_field(Bytes& out, const std::array<std::uint32_t, 4>& words) {
    for (const std::uint32_t word : words) put_u32(out, word);
}
void put_field(Bytes& out, const std::string& text) { write_text(out, text); }
void put_field(Bytes& out, const Bytes& bytes) { write_bytes(out, bytes); }
void put_field(Bytes& out, const std::vector<std::uint32_t>& words) {
    put_u32(out, static_cast<std::uint32_t>(words.size()));
    for (const std::uint32_t word : words) put_u32(out, word);
}
template <WireRecord T>
void put_field(Bytes& out, const T& record) {
    std::apply([&](const auto&... field) { (put_field(out, field), ...); }, record.fields());
}

bool get_field(Cursor& in, std::uint32_t& value) {
    const auto word = in.u32();
    if (word) value = *word;
    return word.has_value();
}
bool get_field(Cursor& in, Id16& id) {
    const auto piece = in.take(id.size());
    if (piece) std::copy(piece->begin(), piece->end(), id.begin());
    return piece.has_value();
}
bool get_field(Cursor& in, std::array<std::uint32_t, 4>& words) {
    return std::all_of(words.begin(), words.end(), [&](std::uint32_t& word) { return get_field(in, word); });
}
bool get_field(Cursor& in, std::string& text) {
    auto read = read_text(in);
    if (read) text = std::move(*read);
    return read.has_value();
}
bool get_field(Cursor& in, Bytes& bytes) {
    auto read = read_bytes(in);
    if (read) bytes = std::move(*read);
    return read.has_value();
}
bool get_field(Cursor& in, std::vector<std::uint32_t>& words) { return read_members(in, words); }
template <WireRecord T>
bool get_field(Cursor& in, T& record) {
    return std::apply([&](auto&... field) { return (get_field(in, field) && ...); }, record.fields());
}

template <typename T>
std::optional<T> decode_record(Cursor& in) {
    T record;
    if (!get_field(in, record)) return std::nullopt;
    return record;
}

// The alternative of a variant at a runtime index, read from the cursor.
template <typename Variant, std::size_t I = 0>
std::optional<Variant> decode_alternative(std::size_t index, Cursor& in) {
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index != I) return decode_alternative<Variant, I + 1>(index, in);
        auto record = decode_record<std::variant_alternative_t<I, Variant>>(in);
        if (!record) return std::nullopt;
        return Variant(std::in_place_index<I>, std::move(*record));
    } else {
        return std::nullopt;
    }
}

}  // namespace

void encode_session_record(const SessionDesc& description, Bytes& out) { put_field(out, description); }
std::optional<SessionDesc> decode_session_record(Cursor& cursor) { return decode_record<SessionDesc>(cursor); }

void encode_player(const SessionPlayer& player, Bytes& out) { put_field(out, player); }
std::optional<SessionPlayer> decode_player(Cursor& cursor) { return decode_record<SessionPlayer>(cursor); }

void encode_group(const SessionGroup& group, Bytes& out) { put_field(out, group); }
bool read_members(Cursor& cursor, std::vector<std::uint32_t>& members) {
    const auto count = cursor.u32();
    if (!count) return false;
    members.reserve(std::min<std::size_t>(*count, group_members_reserved));
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto word = cursor.u32();
        if (!word) return false;
        members.push_back(*word);
    }
    return true;
}

std::optional<SessionGroup> decode_group(Cursor& cursor) { return decode_record<SessionGroup>(cursor); }

void encode_request(const SessionRequest& request, Bytes& out) {
    put_u8(out, static_cast<std::uint8_t>(request.index()));
    std::visit([&](const auto& body) { put_field(out, body); }, request);
}

std::optional<SessionRequest> decode_request(Cursor& cursor) {
    const auto kind = cursor.u8();
    if (!kind) return std::nullopt;
    return decode_alternative<SessionRequest>(*kind, cursor);
}

void encode_change(const SessionEvent& change, Bytes& out) {
    put_u8(out, change_codes[change.index()]);
    std::visit([&](const auto& body) { put_field(out, body); }, change);
}

std::optional<SessionEvent> decode_change(Cursor& cursor) {
    const auto code = cursor.u8();
    if (!code) return std::nullopt;
    const auto event = std::find(change_codes.begin(), change_codes.end(), *code);
    if (event == change_codes.end()) return std::nullopt;
    return decode_alternative<SessionEvent>(static_cast<std::size_t>(event - change_codes.begin()), cursor);
}

}  // namespace zelk::net::dp_session::wire
