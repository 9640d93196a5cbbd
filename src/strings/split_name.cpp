/*
 * Turns a split value into a text id and gives that id's text as exactly eight bytes, using the
 * owner's text buffer as scratch space, so earlier buffer contents are overwritten.
 */
#include "strings/split_name.hpp"

namespace zelk::rank_split_time {

Result<std::string> split_name(const string_table::TextContext& context, strings::LanguageOwner& owner, SplitValue split) {
    // Untagged example: 0x0300 has second byte 3, giving 3 * 32 + 0x755784 = 0x7557E4.
    const strings::TextId id = split.tagged ? static_cast<strings::TextId>(split.value >> 32)
                                            : static_cast<strings::TextId>(((split.value >> 8) & 0xFF) * 32 + 0x755784);
    std::string text;
    ZELK_TRY(string_table::push_id_text(context, text, id));
    // The spaces go in first, so a shorter name is padded by those it leaves uncovered.
    ZELK_TRY(owner.text_buffer.write_at(0, "        ", "a split time's name"));
    ZELK_TRY(owner.text_buffer.write_at(0, text, "a split time's name"));
    const auto buffer = owner.text_buffer.read();
    return std::string(reinterpret_cast<const char*>(buffer->data()), 8);
}

}  // namespace zelk::rank_split_time
