// Frames on a link: a u32 length and that many payload bytes, the first of them the frame type.
// A reader refuses a length past 131,072 before it reads any payload, and grows its buffer as
// the bytes arrive, so an announced length alone never makes it take that much memory. Also the
// hello's version check and the host's check of a password proof.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/wire_cursor.hpp"
#include "net/password.hpp"

namespace zelk::net::dp_session::wire {

inline constexpr std::uint32_t frame_limit = 0x20000;
inline constexpr std::size_t first_frame_room = 4096;
inline constexpr std::string_view frame_past_limit = "a frame past its limit";

enum class FrameType : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Refusal = 3,
    Request = 4,
    Reply = 5,
    Change = 6,
    DataToHost = 7,
    DataToMachine = 8,
    Goodbye = 9,
    PutOut = 10,
    PasswordChallenge = 11,
    PasswordProof = 12,
    Ping = 13,
    Pong = 14,
    LatencyTable = 15,
};

inline constexpr std::string_view version_magic = "ZELKNET6";
// What the magic shares with every version of the protocol.
inline constexpr std::string_view magic_family = "ZELKNET";

// One frame's payload into the buffer (emptied first). Errors: "a frame past its limit", the
// stream's end inside the frame, the stream's own errors.
Status read_frame_into(LinkStream& link, Bytes& payload);
Result<Bytes> read_frame(LinkStream& link);
// The length and the payload in one buffer, written in one call; the limit is the reader's.
Status write_frame(LinkStream& link, std::span<const std::uint8_t> payload);

enum class HelloKind : std::uint8_t {
    ThisVersion,   // the magic of this program's version
    OtherVersion,  // the program's magic of another version: refused with the version code
    NotOurs,       // not a hello of this program: the link is closed without a word
};
HelloKind read_hello(std::span<const std::uint8_t> frame);

// Whether a proof frame (type 12, then at least 32 bytes) carries the proof of the key.
bool proof_accepted(std::span<const std::uint8_t> frame, const password::Key& key,
                    const password::Challenge& nonce);

}  // namespace zelk::net::dp_session::wire
