/*
 * Builds the starting table that maps a byte to its lower-case base letter, and sets up the
 * language owner with it and with the English fallback texts.
 */
#include "strings/language_owner.hpp"

#include <string_view>

#include "zelk/core/strings/added_texts.hpp"

namespace zelk::strings {

std::array<std::uint8_t, 256> first_base_letters() {
    std::array<std::uint8_t, 256> table{};
    // Starts as the identity apart from A to Z, so 'A' (65) gives 97, 'a'.
    for (std::size_t b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    struct Letters {
        char letter;
        std::string_view bytes;
    };
    static constexpr Letters rows[] = {
        {'a', "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xE0\xE1\xE2\xE3\xE4\xE5\xE6"},
        {'c', "\xC7\xE7"},
        {'d', "\xD0\xF0"},
        {'e', "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"},
        {'i', "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"},
        {'n', "\xD1\xF1"},
        {'o', "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8"},
        {'s', "\xDF"},
        {'t', "\xDE\xFE"},
        {'u', "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"},
        {'y', "\xDD\xFD\xFF"},
    };
    // The rows overwrite single bytes of that identity. Bytes in no row, such as 0xD7 and 0xF7,
    // keep their own value.
    for (const Letters& row : rows)
        for (char b : row.bytes) table[static_cast<std::uint8_t>(b)] = static_cast<std::uint8_t>(row.letter);
    return table;
}

LanguageOwner::LanguageOwner() : base_letters(first_base_letters()) {
    strings.fallback_texts.write(language::english_texts());
}

}  // namespace zelk::strings
