/*
 * Moves length-prefixed payloads over a link, and judges hello and proof frames straight from
 * their raw bytes without decoding them into a SessionFrame.
 */
#include "net/dp_session/wire_frames.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::net::dp_session::wire {

namespace {

bool magic_at(std::span<const std::uint8_t> frame, std::string_view magic) {
    // Strictly greater, because the type byte stands before the magic: an 8-byte magic needs at
    // least 9 bytes.
    return frame.size() > magic.size() && std::equal(magic.begin(), magic.end(), frame.begin() + 1);
}

}  // namespace

Status read_frame_into(LinkStream& link, Bytes& payload) {
    payload.clear();
    std::array<std::uint8_t, 4> head{};
    ZELK_TRY(link.read_exact(head));
    std::uint32_t length;
    std::memcpy(&length, head.data(), 4);
    if (length > frame_limit) return Error::bad_input(std::string(frame_past_limit));
    // The room doubles as it fills, from at most 4,096 bytes.
    std::size_t room = std::min<std::size_t>(length, first_frame_room);
    // A length of 0 skips the loop and succeeds with an empty payload.
    while (payload.size() < length) {
        // For a length of 10,000 the room goes 4,096, 8,192, 10,000.
        if (payload.size() == room) room = std::min<std::size_t>(length, room * 2);
        payload.reserve(room);
        const std::size_t filled = payload.size();
        // The link writes into the sized tail, which is then cut back to what arrived, so between
        // rounds and after an error size() counts received bytes only.
        payload.resize(room);
        const auto got = link.read_some(std::span(payload).subspan(filled));
        if (!got.ok()) {
            payload.resize(filled);
            return got.error();
        }
        payload.resize(filled + *got);
        // The tail offered is never empty, since a full room has just grown, so zero bytes means
        // the stream ended inside the frame.
        if (*got == 0) return Error::bad_input(std::string(link_ended_early));
    }
    return ok();
}

Result<Bytes> read_frame(LinkStream& link) {
    Bytes payload;
    ZELK_TRY(read_frame_into(link, payload));
    return payload;
}

Status write_frame(LinkStream& link, std::span<const std::uint8_t> payload) {
    Bytes whole;
    whole.reserve(4 + payload.size());
    put_u32(whole, static_cast<std::uint32_t>(payload.size()));
    put_raw(whole, payload);
    return link.write_all(whole);
}

HelloKind read_hello(std::span<const std::uint8_t> frame) {
    if (frame.empty() || frame[0] != static_cast<std::uint8_t>(FrameType::Hello)) return HelloKind::NotOurs;
    // The full magic goes first: the family is its prefix and would match this version too.
    if (magic_at(frame, version_magic)) return HelloKind::ThisVersion;
    if (magic_at(frame, magic_family)) return HelloKind::OtherVersion;
    return HelloKind::NotOurs;
}

bool proof_accepted(std::span<const std::uint8_t> frame, const password::Key& key,
                    const password::Challenge& nonce) {
    constexpr std::size_t proof_size = std::tuple_size_v<password::Digest>;
    // The size test must precede frame[0] and subspan, which do not check bounds. Bytes after the
    // proof are ignored.
    if (frame.size() < 1 + proof_size || frame[0] != static_cast<std::uint8_t>(FrameType::PasswordProof)) return false;
    return password::same_proof(frame.subspan(1, proof_size), password::proof(nonce, key));
}

}  // namespace zelk::net::dp_session::wire
