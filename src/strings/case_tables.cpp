/*
 * Builds two 256-entry byte tables from the language's set-up messages. The lower-case table comes
 * first because the base-letter table starts as a copy of it, so case is folded before accents are
 * removed. An error in the groups message leaves the new lower-case table already in force.
 */
#include "strings/case_tables.hpp"

#include <array>

#include "zelk/core/strings/code_page.hpp"

namespace zelk::case_tables {

Result<std::string> setup_text(strings::LanguageOwner& owner, strings::TextId id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(string_table::TextContext{owner.strings}, text, id));
    // At most 255 bytes pass, so the text and its NUL take no more than 256.
    if (text.size() >= 256) return Error::bad_input("a string of the language's set-up longer than expected");
    ZELK_TRY(owner.text_buffer.write_at(0, text, "the text buffer"));
    ZELK_TRY(owner.text_buffer.write_at(text.size(), std::string_view("\0", 1), "the text buffer"));
    return text;
}

Status build_case_tables(strings::LanguageOwner& owner) {
    const std::string pairs = ZELK_TRY(setup_text(owner, letter_pairs_id));
    if (pairs.size() % 2 != 0) return Error::bad_input("the lower case string has an odd length");
    std::array<std::uint8_t, 256> lower{};
    for (std::size_t b = 0; b < 256; ++b) lower[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    for (std::size_t k = 0; k < pairs.size(); k += 2)
        lower[static_cast<std::uint8_t>(pairs[k + 1])] = static_cast<std::uint8_t>(pairs[k]);
    for (std::size_t b = 0; b < 256; ++b) strings::set_lower_byte(static_cast<std::uint8_t>(b), lower[b]);

    const std::string groups = ZELK_TRY(setup_text(owner, letter_groups_id));
    std::array<std::uint8_t, 256> base = lower;
    std::uint8_t current = 0;
    for (const char c : groups) {
        const auto letter = static_cast<std::uint8_t>(c);
        if (letter < 0x80) {
            current = letter;
            continue;
        }
        // Matches entries by value, not index: with the pair (0xE9, 0xC9) and the group 'e', 0xE9,
        // both bytes hold 0xE9 here and both become 'e'.
        for (std::uint8_t& entry : base)
            if (entry == letter) entry = current;
    }
    *owner.base_letters.write() = base;
    return ok();
}

}  // namespace zelk::case_tables
