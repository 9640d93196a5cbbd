#include "net/lobby/chat_lines.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "net/owner.hpp"
#include "net/store.hpp"

namespace zelk::net {
namespace {

using ChatBytes = std::vector<std::uint8_t>;

Error chat_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The message line: the name, "> " and the text, at most 127 bytes (no NUL).
ChatBytes chat_message(NetStore& store, std::uint32_t slot, std::span<const std::uint8_t> text) {
    ChatBytes message = copy_locked_name(store.players[slot].name);
    message.push_back('>');
    message.push_back(' ');
    message.insert(message.end(), text.begin(), std::find(text.begin(), text.end(), 0));
    if (message.size() > chat_message_limit) message.resize(chat_message_limit);
    return message;
}

// How many bytes from the start fit one row: stops at the message's end or before the byte that
// would make the row wider than the window.
Result<std::size_t> chat_row_length(std::span<const std::uint8_t> rest, const ChatRowMeasure& measure) {
    std::size_t taken = 0;
    ChatBytes candidate;
    while (taken < rest.size()) {
        candidate.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(taken + 1));
        candidate.push_back(0);
        const std::uint32_t widest = ZELK_TRY(measure(candidate));
        if (widest > chat_row_widest) break;
        ++taken;
    }
    return taken;
}

// The row as the newest line of the chat text; the oldest line goes, and older lines are emptied
// while the whole would not fit.
Status append_chat_row(NetStore& store, std::span<const std::uint8_t> row) {
    constexpr std::size_t chat_room = decltype(store.chat_text)::size;
    const auto chat = *store.chat_text.read();
    const auto* begin = chat.data();
    const auto* end = begin + chat_room;
    const auto* first_feed = std::find(begin, end, '\n');
    if (first_feed == end) return chat_refusal("a chat with no line end");
    const auto* text_end = std::find(first_feed + 1, end, 0);
    if (text_end == end) return chat_refusal("a chat text without its end");

    std::vector<ChatBytes> lines;
    for (const auto* at = first_feed + 1;;) {
        const auto* feed = std::find(at, text_end, '\n');
        lines.emplace_back(at, feed);
        if (feed == text_end) break;
        at = feed + 1;
    }
    lines.emplace_back(row.begin(), row.end());
    auto room_taken = [&] {
        std::size_t total = lines.size();
        for (const auto& line : lines) total += line.size();
        return total;
    };
    while (room_taken() > chat_room) {
        const auto oldest = std::find_if(lines.begin(), lines.end(), [](const ChatBytes& line) { return !line.empty(); });
        if (oldest + 1 == lines.end()) return chat_refusal("a chat line longer than the chat");
        oldest->clear();
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) joined.push_back('\n');
        joined.append(lines[i].begin(), lines[i].end());
    }
    joined.push_back(0);
    return store.chat_text.write_at(0, joined, "the chat text");
}

}  // namespace

Status add_chat_line(NetStore& store, const ChatRowMeasure& measure, std::uint32_t slot,
                     std::span<const std::uint8_t> text) {
    if (std::find(text.begin(), text.end(), 0) == text.end()) return chat_refusal("a text without its end in its block");
    if (text[0] == 0) return ok();
    if (slot >= player_slot_count) return chat_refusal("a player number of 8 or more");
    const ChatBytes message = chat_message(store, slot, text);

    for (std::size_t at = 0; at < message.size();) {
        const std::span<const std::uint8_t> rest(message.data() + at, message.size() - at);
        const std::size_t taken = ZELK_TRY(chat_row_length(rest, measure));
        std::string row(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(taken));
        row.push_back(0);
        if (taken < rest.size()) row.push_back(0);  // cut short: a second NUL marks it
        ZELK_TRY(store.chat_line.write_at(0, row, "the chat line"));
        if (taken == 0) return chat_refusal("a character wider than a chat line: the original never ends");
        ZELK_TRY(append_chat_row(store, rest.first(taken)));
        at += taken;
    }
    return ok();
}

ChatRowMeasure chat_row_measure(gfx::GfxOwner& owner) {
    // The slot keeps what measuring left in it, but its own alignment, so the lobby still draws
    // with it.
    const ChatRowMeasure chat_face = [&owner](std::span<const std::uint8_t> row) -> Result<std::uint32_t> {
        gfx::Typeface& slot = gfx::typeface_slot(owner.glyph_store.typefaces, chat_typeface_slot);
        gfx::Typeface face = slot;
        face.alignment = gfx::align_measure;
        const gfx::TextMeasure measured = ZELK_TRY(gfx::measure_text(face, row, 0, owner));
        face.alignment = slot.alignment;
        slot = face;
        return measured.widest;
    };
    return chat_face;
}

Status add_chat_line(NetStore& store, gfx::GfxOwner& owner, std::uint32_t slot, std::span<const std::uint8_t> text) {
    return add_chat_line(store, chat_row_measure(owner), slot, text);
}

}  // namespace zelk::net
