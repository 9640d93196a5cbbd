/*
 * Turns a SessionFrame into its payload and back, with the variant index standing for the type
 * byte in both directions. Request and Change pass through the record coders because their bodies
 * are variants with a leading byte of their own; the other frames are walked field by field.
 */
#include "net/dp_session/wire_frame_bodies.hpp"

namespace zelk::net::dp_session::wire {

namespace {

// The casts between index and type need the variant to list its frames in FrameType order. These
// checks catch a changed count or a moved Ping; the order of the rest must be kept by hand.
static_assert(std::variant_size_v<SessionFrame> == static_cast<std::size_t>(FrameType::LatencyTable));
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FrameType::Ping) - 1, SessionFrame>,
                             frame::Ping>);

template <typename Frame>
void put_body(Bytes& out, const Frame& frame) {
    fields::put(out, frame);
}
// Chosen over the template as the non-template exact match. Request has no fields(), so the
// generic body could not write it.
void put_body(Bytes& out, const frame::Request& frame) {
    put_u32(out, frame.number);
    encode_request(frame.body, out);
}
void put_body(Bytes& out, const frame::Change& frame) { encode_change(frame.body, out); }

template <typename Frame>
std::optional<Frame> get_body(Cursor& in) {
    if constexpr (std::is_same_v<Frame, frame::Request>) {
        const auto number = in.u32();
        if (!number) return std::nullopt;
        auto body = decode_request(in);
        if (!body) return std::nullopt;
        return frame::Request{*number, std::move(*body)};
    } else if constexpr (std::is_same_v<Frame, frame::Change>) {
        auto body = decode_change(in);
        if (!body) return std::nullopt;
        return frame::Change{std::move(*body)};
    } else {
        return fields::decode<Frame>(in);
    }
}

template <std::size_t I = 0>
std::optional<SessionFrame> get_frame(std::size_t index, Cursor& in) {
    if constexpr (I < std::variant_size_v<SessionFrame>) {
        if (index != I) return get_frame<I + 1>(index, in);
        auto frame = get_body<std::variant_alternative_t<I, SessionFrame>>(in);
        if (!frame) return std::nullopt;
        return SessionFrame(std::in_place_index<I>, std::move(*frame));
    } else {
        return std::nullopt;
    }
}

}  // namespace

FrameType frame_type(const SessionFrame& frame) { return static_cast<FrameType>(frame.index() + 1); }

Bytes encode_frame(const SessionFrame& frame) {
    Bytes out{static_cast<std::uint8_t>(frame_type(frame))};
    std::visit([&](const auto& body) { put_body(out, body); }, frame);
    return out;
}

std::optional<SessionFrame> decode_frame(Cursor& cursor) {
    const auto type = cursor.u8();
    // Type 0 has no index, as subtracting one would wrap round. Type 16 becomes 15, one past the
    // last alternative, and get_frame gives none.
    if (!type || *type == 0) return std::nullopt;
    return get_frame(*type - 1u, cursor);
}

std::optional<SessionFrame> decode_frame(std::span<const std::uint8_t> payload) {
    Cursor cursor(payload);
    return decode_frame(cursor);
}

Status send_frame(LinkStream& link, const SessionFrame& frame) { return write_frame(link, encode_frame(frame)); }

}  // namespace zelk::net::dp_session::wire
