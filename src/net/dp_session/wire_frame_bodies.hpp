// The fifteen frames of the session protocol with all their fields, as one variant whose index
// is the frame's type less one, and the one writer and reader of them all. A reader gives none
// for a frame that runs short, names no type of the protocol or carries an unreadable record or
// text; bytes left after a complete frame are no error (a hello's after its magic, say).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "net/dp_session/wire_fields.hpp"
#include "net/dp_session/wire_frames.hpp"
#include "net/dp_session/wire_records.hpp"
#include "net/password.hpp"

namespace zelk::net::dp_session::frame {

// The frames that share a shape, each type its own record (the tag is the type).
template <int Type>
struct Bare {
    ZELK_WIRE_FIELDS(Bare)
};
template <int Type>
struct OneWord {
    std::uint32_t value = 0;
    ZELK_WIRE_FIELDS(OneWord, value)
};
template <int Type>
struct Data {
    std::uint32_t sender = 0;  // the sending player's id
    std::uint32_t target = 0;  // a player or group id; 0 for all players
    Bytes message;
    ZELK_WIRE_FIELDS(Data, sender, target, message)
};

inline constexpr std::array<std::uint8_t, 8> version_magic_bytes = [] {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(wire::version_magic[i]);
    return bytes;
}();

struct Hello {
    std::array<std::uint8_t, 8> magic = version_magic_bytes;
    ZELK_WIRE_FIELDS(Hello, magic)
};

struct NumberedPlayer {
    std::uint32_t id = 0;
    SessionPlayer record;
    ZELK_WIRE_FIELDS(NumberedPlayer, id, record)
};
struct NumberedGroup {
    std::uint32_t id = 0;
    SessionGroup record;
    ZELK_WIRE_FIELDS(NumberedGroup, id, record)
};
struct Welcome {
    std::uint32_t peer_id = 0;  // the joiner's own from now on
    SessionDesc description;
    std::vector<NumberedPlayer> players;  // ascending ids
    std::vector<NumberedGroup> groups;
    ZELK_WIRE_FIELDS(Welcome, peer_id, description, players, groups)
};

using Refusal = OneWord<3>;  // the value is a session error's code

struct Request {
    std::uint32_t number = 0;
    SessionRequest body;
    friend bool operator==(const Request&, const Request&) = default;
};
struct Reply {
    std::uint32_t number = 0;
    std::uint32_t code = 0;   // 0 for success, else a session error's code
    std::uint32_t value = 0;  // the new id of a create, else 0
    ZELK_WIRE_FIELDS(Reply, number, code, value)
};
struct Change {
    SessionEvent body;
    friend bool operator==(const Change&, const Change&) = default;
};

using DataToHost = Data<7>;
using DataToMachine = Data<8>;  // the target is the receiving player
using Goodbye = Bare<9>;
using PutOut = Bare<10>;

struct Challenge {
    password::Salt salt{};
    password::Challenge nonce{};
    ZELK_WIRE_FIELDS(Challenge, salt, nonce)
};
struct Proof {
    password::Digest proof{};
    ZELK_WIRE_FIELDS(Proof, proof)
};

using Ping = OneWord<13>;  // the host's clock in milliseconds
using Pong = OneWord<14>;  // the value of the ping answered

struct Latency {
    std::uint32_t peer_id = 0;
    std::uint32_t milliseconds = 0;
    ZELK_WIRE_FIELDS(Latency, peer_id, milliseconds)
};
struct LatencyTable {
    std::vector<Latency> entries;
    ZELK_WIRE_FIELDS(LatencyTable, entries)
};

}  // namespace zelk::net::dp_session::frame

namespace zelk::net::dp_session {

// The variant index is the frame type less one.
using SessionFrame =
    std::variant<frame::Hello, frame::Welcome, frame::Refusal, frame::Request, frame::Reply, frame::Change,
                 frame::DataToHost, frame::DataToMachine, frame::Goodbye, frame::PutOut, frame::Challenge,
                 frame::Proof, frame::Ping, frame::Pong, frame::LatencyTable>;

}  // namespace zelk::net::dp_session

namespace zelk::net::dp_session::wire {

// The type byte, then the frame's fields.
Bytes encode_frame(const SessionFrame& frame);
FrameType frame_type(const SessionFrame& frame);
std::optional<SessionFrame> decode_frame(std::span<const std::uint8_t> payload);
// The same, with the cursor left after the frame's last field.
std::optional<SessionFrame> decode_frame(Cursor& cursor);

// The frame written on the link as one length-prefixed payload.
Status send_frame(LinkStream& link, const SessionFrame& frame);

}  // namespace zelk::net::dp_session::wire
