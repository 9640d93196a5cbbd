// The lobby's chat window: eight lines in the net store's chat text, to which each message is
// added as the sender's name, "> " and the text, cut into rows that fit the window's width in the
// chat typeface, each row pushing the oldest line out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::net {

struct NetStore;

// The widest line of a NUL-ended row as the chat typeface lays it out, in pixels.
using ChatRowMeasure = std::function<Result<std::uint32_t>(std::span<const std::uint8_t> row)>;

inline constexpr std::size_t chat_message_limit = 127;
inline constexpr std::uint32_t chat_row_widest = 780;
inline constexpr std::uint32_t chat_typeface_slot = 4;

// The message of the player in the slot (0 to 7), its text NUL-ended within its bytes. Rows laid
// before a refusal stay in the chat.
Status add_chat_line(NetStore& store, const ChatRowMeasure& measure, std::uint32_t slot,
                     std::span<const std::uint8_t> text);
// The gfx owner's chat typeface as a measurer; its slot keeps what measuring left.
ChatRowMeasure chat_row_measure(gfx::GfxOwner& owner);
// As above, measured with the gfx owner's chat typeface, whose slot keeps what measuring left.
Status add_chat_line(NetStore& store, gfx::GfxOwner& owner, std::uint32_t slot, std::span<const std::uint8_t> text);

}  // namespace zelk::net
