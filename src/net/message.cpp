/*
 * Turns network messages into bytes and back, with the first byte choosing the kind.
 * encode_message visits the variant and puts the head before the body; classify_message tests the
 * head, then the length, and hands race bodies to split_player_message. A known head with an unfit
 * length becomes Undecoded and an unknown head OtherBytes; both keep the whole message, so
 * encoding them gives the same bytes back. The two-byte kinds share one table of heads in both
 * directions, so a change there alters sending and reading together.
 */
#include "net/message.hpp"

#include <array>

namespace zelk::net {

namespace {

// The first byte of the two-byte kinds 2 to 5: with the flag set, then without.
constexpr std::array<std::array<std::uint8_t, 2>, 4> message_two_byte_heads{{{0x40, 0x50}, {0x41, 0x51}, {0x60, 0x60}, {0x61, 0x61}}};

template <int Kind>
Bytes encode_two_bytes(const message::TwoBytes<Kind>& body) {
    // Kinds 4 and 5 have the same head in both columns, so their flag is not carried.
    return {message_two_byte_heads[Kind - 2][body.flag ? 0 : 1], body.number};
}

template <typename Body>
Bytes message_joined(Bytes head, const Body& tail) {
    dp_session::wire::put_raw(head, tail);
    return head;
}

// Gives 0 when four bytes cannot be read; the offset itself must not pass the end of the message.
std::uint32_t message_word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return dp_session::wire::Cursor(bytes.subspan(at)).u32().value_or(0);
}

// Kinds 2 to 5 by their first byte, with the flag the byte gives.
template <std::size_t Kind = 2>
std::optional<NetMessage> two_byte_message(std::uint8_t head, std::uint8_t number) {
    if constexpr (Kind <= 5) {
        const auto& heads = message_two_byte_heads[Kind - 2];
        if (head == heads[0] || head == heads[1]) {
            // The flag is true only where the two heads differ: 41 07 gives kind 3 with the flag
            // set and number 7, 51 07 the same without it, and 60 07 kind 4 with the flag false.
            return NetMessage(std::in_place_index<Kind>, std::variant_alternative_t<Kind, NetMessage>{head == heads[0] && heads[0] != heads[1], number});
        }
        // Recursion over the kinds, because the variant's index must be a compile-time constant;
        // the table's rows must therefore keep the order of alternatives 2 to 5.
        return two_byte_message<Kind + 1>(head, number);
    } else {
        return std::nullopt;
    }
}

bool is_two_byte_head(std::uint8_t b) {
    for (const auto& heads : message_two_byte_heads)
        if (b == heads[0] || b == heads[1]) return true;
    return false;
}

}  // namespace

Bytes encode_message(const NetMessage& sent) {
    using namespace message;
    using dp_session::wire::put_u32;
    struct Encoder {
        Bytes operator()(const ChatToHost& body) const { return message_joined({0x22}, body.text); }
        Bytes operator()(const HostLine& body) const {
            Bytes out{0x23};
            put_u32(out, body.player);
            put_u32(out, body.value);
            return message_joined(std::move(out), body.text);
        }
        Bytes operator()(const NumberedSignal& body) const { return encode_two_bytes(body); }
        Bytes operator()(const SignalAnswer& body) const { return encode_two_bytes(body); }
        Bytes operator()(const LoadProgress& body) const { return encode_two_bytes(body); }
        Bytes operator()(const RaceProgress& body) const { return encode_two_bytes(body); }
        // The sequence byte is itself the head, so it must be 0x80 or more to be read back as this
        // kind.
        Bytes operator()(const OwnRaceMessage& body) const { return message_joined({body.sequence}, encode_player_message(body.race)); }
        Bytes operator()(const CarRaceMessage& body) const {
            return message_joined({0x62, body.car, body.sequence}, encode_player_message(body.race));
        }
        Bytes operator()(const Undecoded& body) const { return body.bytes; }
        Bytes operator()(const OtherBytes& body) const { return body.bytes; }
    };
    return std::visit(Encoder{}, sent);
}

NetMessage classify_message(std::span<const std::uint8_t> bytes) {
    using namespace message;
    const Bytes whole(bytes.begin(), bytes.end());
    // Must come before the first byte is read.
    if (bytes.empty()) return OtherBytes{whole};
    const std::uint8_t b = bytes[0];
    const std::size_t length = bytes.size();
    if (b == 0x22) return ChatToHost{Bytes(bytes.begin() + 1, bytes.end())};
    if (b == 0x23) {
        // One head byte and two four-byte words make 9; a message of exactly 9 has an empty text.
        if (length < 9) return Undecoded{whole};
        return HostLine{message_word_at(bytes, 1), message_word_at(bytes, 5), Bytes(bytes.begin() + 9, bytes.end())};
    }
    if (is_two_byte_head(b)) {
        if (length != 2) return Undecoded{whole};
        // The head was found in the same table, so the optional holds a value here.
        return *two_byte_message(b, bytes[1]);
    }
    if (b == 0x62) {
        // The sequence byte must exist and have its top bit set; a message of three bytes passes
        // with an empty race part.
        if (length <= 2 || (bytes[2] & 0x80) == 0) return Undecoded{whole};
        return CarRaceMessage{bytes[1], bytes[2], split_player_message(bytes.subspan(3))};
    }
    // Tested after the fixed heads, which are all below 0x80, so the two ranges cannot clash.
    if (b >= 0x80) {
        if (length >= net_message_limit) return Undecoded{whole};
        return OwnRaceMessage{b, split_player_message(bytes.subspan(1))};
    }
    return OtherBytes{whole};
}

}  // namespace zelk::net
