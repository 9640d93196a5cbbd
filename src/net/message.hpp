// The session message: what the game's network code sends as the bytes of player-to-player
// data. Its first byte tells the kind; received bytes that fit no kind's shape are kept whole as
// bytes that did not decode (kind 8) or as other bytes (kind 9).
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "net/player_message.hpp"

namespace zelk::net {

namespace message {
// 0x22, the text (no length).
struct ChatToHost {
    Bytes text;
    friend bool operator==(const ChatToHost&, const ChatToHost&) = default;
};
// 0x23, the player id, a value, the text.
struct HostLine {
    std::uint32_t player = 0, value = 0;
    Bytes text;
    friend bool operator==(const HostLine&, const HostLine&) = default;
};
// A numbered signal from the host (0x40 with the flag, 0x50 without) or its answer (0x41,
// 0x51); loading (0x60) or race (0x61) progress. Two bytes each.
template <int Kind>
struct TwoBytes {
    bool flag = false;  // signals and answers only
    std::uint8_t number = 0;
    friend bool operator==(const TwoBytes&, const TwoBytes&) = default;
};
using NumberedSignal = TwoBytes<2>;
using SignalAnswer = TwoBytes<3>;
using LoadProgress = TwoBytes<4>;
using RaceProgress = TwoBytes<5>;
// The sequence byte (top bit set), the race message.
struct OwnRaceMessage {
    std::uint8_t sequence = 0;
    PlayerMessage race;
    friend bool operator==(const OwnRaceMessage&, const OwnRaceMessage&) = default;
};
// 0x62, the car's index, the sequence byte, the race message.
struct CarRaceMessage {
    std::uint8_t car = 0, sequence = 0;
    PlayerMessage race;
    friend bool operator==(const CarRaceMessage&, const CarRaceMessage&) = default;
};
// Bytes that did not decode (kind 8) or other bytes (kind 9), unchanged.
template <int Kind>
struct Kept {
    Bytes bytes;
    friend bool operator==(const Kept&, const Kept&) = default;
};
using Undecoded = Kept<8>;
using OtherBytes = Kept<9>;
}  // namespace message

// The variant index is the kind.
using NetMessage = std::variant<message::ChatToHost, message::HostLine, message::NumberedSignal,
                                message::SignalAnswer, message::LoadProgress, message::RaceProgress,
                                message::OwnRaceMessage, message::CarRaceMessage, message::Undecoded,
                                message::OtherBytes>;

// Longer received messages never reach a player.
inline constexpr std::size_t net_message_limit = 256;

Bytes encode_message(const NetMessage& message);
// Received bytes (1 to 256 of them) by their first byte and length.
NetMessage classify_message(std::span<const std::uint8_t> bytes);

}  // namespace zelk::net
