/*
 * Encodes and decodes the session's records by handing them to the shared field walker. Requests
 * and changes are variants, so a leading byte picks the alternative: the index itself for a
 * request, an entry of change_codes for a change.
 */
#include "net/dp_session/wire_records.hpp"

#include <algorithm>

namespace zelk::net::dp_session::wire {

void encode_session_record(const SessionDesc& description, Bytes& out) { fields::put(out, description); }
std::optional<SessionDesc> decode_session_record(Cursor& cursor) { return fields::decode<SessionDesc>(cursor); }

void encode_player(const SessionPlayer& player, Bytes& out) { fields::put(out, player); }
std::optional<SessionPlayer> decode_player(Cursor& cursor) { return fields::decode<SessionPlayer>(cursor); }

void encode_group(const SessionGroup& group, Bytes& out) { fields::put(out, group); }
std::optional<SessionGroup> decode_group(Cursor& cursor) { return fields::decode<SessionGroup>(cursor); }

void encode_request(const SessionRequest& request, Bytes& out) {
    // This makes the order of SessionRequest part of the wire format; moving an alternative
    // renumbers the kinds.
    put_u8(out, static_cast<std::uint8_t>(request.index()));
    std::visit([&](const auto& body) { fields::put(out, body); }, request);
}

std::optional<SessionRequest> decode_request(Cursor& cursor) {
    const auto kind = cursor.u8();
    if (!kind) return std::nullopt;
    // A kind of 7 or more runs past the last alternative and gives none.
    return fields::decode_alternative<SessionRequest>(*kind, cursor);
}

void encode_change(const SessionEvent& change, Bytes& out) {
    // The table needs one entry per alternative in the same order: AddedToGroup, index 3, writes
    // 4.
    put_u8(out, change_codes[change.index()]);
    std::visit([&](const auto& body) { fields::put(out, body); }, change);
}

std::optional<SessionEvent> decode_change(Cursor& cursor) {
    const auto code = cursor.u8();
    if (!code) return std::nullopt;
    // The reverse lookup: code 4 is found at position 3, while code 3 is not in the table and
    // gives none.
    const auto event = std::find(change_codes.begin(), change_codes.end(), *code);
    if (event == change_codes.end()) return std::nullopt;
    return fields::decode_alternative<SessionEvent>(static_cast<std::size_t>(event - change_codes.begin()), cursor);
}

}  // namespace zelk::net::dp_session::wire
