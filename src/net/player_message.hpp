// A race message as it travels: a 4-byte tag naming one of three kinds, the kind's head of u32
// words, then any further bytes. Received bytes that carry no known tag, or too few bytes for
// their kind's head, are kept whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net {

// By kind: J, P, X.
inline constexpr std::string_view player_message_tags = "JGSMPGSMXGSM";
inline constexpr std::array<std::size_t, 3> player_message_head_words{4, 40, 9};

struct TaggedPlayerMessage {
    std::uint8_t kind = 0;
    std::vector<std::uint32_t> head;
    Bytes rest;
    friend bool operator==(const TaggedPlayerMessage&, const TaggedPlayerMessage&) = default;
};
// At least 4 bytes whose first four are none of the tags.
struct UntaggedPlayerMessage {
    Bytes bytes;
    friend bool operator==(const UntaggedPlayerMessage&, const UntaggedPlayerMessage&) = default;
};
// Fewer than 4 bytes, or a known tag with fewer bytes than its head behind it.
struct ShortPlayerMessage {
    Bytes bytes;
    friend bool operator==(const ShortPlayerMessage&, const ShortPlayerMessage&) = default;
};

using PlayerMessage = std::variant<TaggedPlayerMessage, UntaggedPlayerMessage, ShortPlayerMessage>;

PlayerMessage split_player_message(std::span<const std::uint8_t> bytes);
// A tagged message's tag, head words and rest; any other message's bytes unchanged.
Bytes encode_player_message(const PlayerMessage& message);

}  // namespace zelk::net
