/*
 * Turns race message bytes into one of three shapes and back. The tag's place in
 * player_message_tags is the kind, which picks the head's word count. Bytes that fit no kind are
 * copied whole, so encoding gives them back unchanged.
 */
#include "net/player_message.hpp"

#include "zelk/base/error.hpp"

namespace zelk::net {

using dp_session::wire::Cursor;

PlayerMessage split_player_message(std::span<const std::uint8_t> bytes) {
    const Bytes whole(bytes.begin(), bytes.end());
    if (bytes.size() < 4) return ShortPlayerMessage{whole};
    const std::string_view tag(reinterpret_cast<const char*>(bytes.data()), 4);
    const std::size_t found = player_message_tags.find(tag);
    // A match must start on a tag boundary: the bytes GSMP are found at 1, across two tags, and
    // count as untagged.
    if (found == std::string_view::npos || found % 4 != 0) return UntaggedPlayerMessage{whole};
    const auto kind = static_cast<std::uint8_t>(found / 4);
    const std::size_t words = player_message_head_words[kind];
    // Kind 1 needs 4 + 4 * 40 = 164 bytes. This test is what lets the cursor reads below be
    // dereferenced unchecked.
    if (bytes.size() < 4 + 4 * words) return ShortPlayerMessage{whole};
    TaggedPlayerMessage tagged{kind, {}, {}};
    Cursor cursor(bytes.subspan(4));
    for (std::size_t i = 0; i < words; ++i) tagged.head.push_back(*cursor.u32());
    const auto rest = *cursor.take(cursor.remaining());
    tagged.rest.assign(rest.begin(), rest.end());
    return tagged;
}

Bytes encode_player_message(const PlayerMessage& message) {
    if (const auto* tagged = std::get_if<TaggedPlayerMessage>(&message)) {
        if (tagged->kind >= player_message_head_words.size()) panic("a race message of a kind past the three");
        const std::string_view tag = player_message_tags.substr(std::size_t{tagged->kind} * 4, 4);
        Bytes out(tag.begin(), tag.end());
        for (const std::uint32_t word : tagged->head) dp_session::wire::put_u32(out, word);
        dp_session::wire::put_raw(out, tagged->rest);
        return out;
    }
    return std::visit([](const auto& kept) -> Bytes {
        // A tagged message has no bytes member and has returned above; the test lets the lambda
        // compile for it too.
        if constexpr (requires { kept.bytes; }) return kept.bytes;
        return {};
    }, message);
}

}  // namespace zelk::net
