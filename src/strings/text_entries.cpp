/*
 * Writes times and id texts into the text buffer. A caller chains expand_entry calls through one
 * running position and finishes with end_text_at, since expand_entry adds no zero itself.
 */
#include "strings/text_entries.hpp"

#include <string>

#include "zelk/core/strings/format.hpp"

namespace zelk::strings {

Status race_time_into_buffer(const LanguageOwner& language, PlainBuffer<1024>& buffer, std::uint32_t time) {
    std::string text = format::race_time_text(time, language.always_show_hours);
    text.push_back('\0');
    return buffer.write_at(0, text, "a time's text");
}

Status expand_entry(const string_table::TextContext& texts, TextId id, PlainBuffer<1024>& buffer,
                    std::size_t& position) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, id));
    // Checked ahead of write_at so that running past the end takes the program-ending path instead
    // of returning an error.
    if (!plain_buffer::fits(PlainBuffer<1024>::size, position, text.size()))
        plain_buffer::position_past_end(position + text.size(), PlainBuffer<1024>::size);
    ZELK_TRY(buffer.write_at(position, text, "an expanded text"));
    // Moves only after a successful write, so a returned error leaves the caller's position
    // unchanged.
    position += text.size();
    return ok();
}

}  // namespace zelk::strings

namespace zelk::plain_buffer {

void end_text_at(PlainBuffer<1024>& buffer, std::size_t position) { buffer.write_byte(position, 0); }

}  // namespace zelk::plain_buffer
